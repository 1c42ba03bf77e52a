// Graphs of the host's own nodes, built with the builder and evaluated at
// the root.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/nodes/node_globals.h>

#include "node_fixture.h"

namespace host::nodes {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::NodeTest;

class NativeGraphTest : public NodeTest {};

TEST_F(NativeGraphTest, ConstantsThroughAMixerReachTheRoot) {
  NodeEditor &editor = surfaceEditor();
  GraphBuilder(editor)
      .add(constantColour(1, 0, 0), "Red")
      .add(constantColour(0, 0, 1), "Blue")
      .add(constantScalar(0.25), "Quarter")
      .add(mixer(TypedValue::colour(0, 0, 0), TypedValue::colour(0, 0, 0), 0), "Mix")
      .connect("Red", "Out", "Mix", "A")
      .connect("Blue", "Out", "Mix", "B")
      .connect("Quarter", "Out", "Mix", "Blend")
      .connect("Mix", "Out", "Surface", "Colour");

  // The mixer gives A * (1 - Blend) + B * Blend, so red and blue at 0.25 give (0.75, 0, 0.25).
  EXPECT_EQ(editor.evaluateRoot("Colour"), TypedValue::colour(0.75, 0, 0.25));
  // Connections are listed in the order they were made.
  EXPECT_THAT(editor.connections(), ElementsAre(Connection{"Red", "Out", "Mix", "A"},
                                                Connection{"Blue", "Out", "Mix", "B"},
                                                Connection{"Quarter", "Out", "Mix", "Blend"},
                                                Connection{"Mix", "Out", "Surface", "Colour"}));
}

// A native node's unconnected inputs read its settings; a setting changed
// through the editor is seen at the next evaluation.
TEST_F(NativeGraphTest, UnconnectedInputsUseTheNodesSettings) {
  NodeEditor &editor = surfaceEditor();
  // A is black, B is white and Blend is 0.5, all read from the settings, so the root sees mid
  // grey.
  GraphBuilder(editor)
      .add(mixer(TypedValue::colour(0, 0, 0), TypedValue::colour(1, 1, 1), 0.5), "Mix")
      .connect("Mix", "Out", "Surface", "Colour");
  EXPECT_EQ(editor.evaluateRoot("Colour"), TypedValue::colour(0.5, 0.5, 0.5));

  // The integer 1 is converted for the Blend setting. At Blend 1 the output is all B, which is
  // white.
  editor.set("Mix", "Blend", TypedValue::integer(1));
  EXPECT_EQ(editor.evaluateRoot("Colour"), TypedValue::colour(1, 1, 1));
}

TEST_F(NativeGraphTest, MaterialMakerGathersItsInputs) {
  NodeEditor &editor = surfaceEditor({{NOT_MATERIAL, "Material"}});
  GraphBuilder(editor)
      .add(materialMaker(), "Maker")
      .add(constantColour(0.1, 0.2, 0.3), "Diffuse")
      .add(constantScalar(0.4), "Clear")
      .connect("Diffuse", "Out", "Maker", "Diffuse")
      .connect("Clear", "Out", "Maker", "Transparency")
      .connect("Maker", "Material", "Surface", "Material");

  // The struct is zero-initialised because only diffuse and transparency are linked, and every
  // other field is expected to stay zero.
  LWNodalMaterial expected{};
  expected.diffuse[0] = 0.1;
  expected.diffuse[1] = 0.2;
  expected.diffuse[2] = 0.3;
  expected.transparency = 0.4;
  EXPECT_EQ(editor.evaluateRoot("Material"), TypedValue::material(expected));
}

// Through the table a module uses: the caller's buffer is written only when
// a value comes, and comes converted to the input's type.
TEST_F(NativeGraphTest, AnInputWritesTheCallersBufferOnlyWhenConnected) {
  NodeEditor &editor = surfaceEditor({{NOT_INTEGER, "Override"}});
  const LWNodeInputFuncs *inputs = nodeInputFuncsTable();
  const NodeInputID override = editor.root().input("Override")->id();

  // The 1 is a marker value. With nothing connected, evaluate returns 0 and leaves it as it was.
  int value = 1;
  EXPECT_EQ(inputs->evaluate(override, nullptr, &value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(inputs->check(override), 0);

  GraphBuilder(editor)
      .add(constantScalar(5.9), "Five")
      .connect("Five", "Out", "Surface", "Override");
  // The scalar 5.9 arrives as the integer 5: it is truncated, not rounded.
  EXPECT_EQ(inputs->evaluate(override, nullptr, &value), 1);
  EXPECT_EQ(value, 5);
  EXPECT_NE(inputs->check(override), 0);
}

TEST_F(NativeGraphTest, ANodeOutputCanBeEvaluatedOnItsOwn) {
  NodeEditor &editor = surfaceEditor();
  // An output can be evaluated with no link to the root.
  GraphBuilder(editor).add(constantVector(1, 2, 3), "Up");
  EXPECT_EQ(editor.evaluateOutput("Up", "Out"), TypedValue::vector(1, 2, 3));
}

// Each failing step names what was wrong and leaves the graph as it was.
TEST_F(NativeGraphTest, RefusedStepsSayWhyAndChangeNothing) {
  // Each case holds a label for the trace, a step to run on the shared builder, and a substring
  // its error must hold.
  struct Case {
    const char *what;
    std::function<void(GraphBuilder &)> step;
    const char *message;
  };
  const Case cases[] = {
      {"taken name", [](GraphBuilder &b) { b.add(constantInt(1), "One"); }, "named \"One\" exists"},
      {"root's name", [](GraphBuilder &b) { b.add(constantInt(1), "Surface"); },
       "\"Surface\" is the root's name"},
      {"unknown type",
       [](GraphBuilder &b) {
         // The settings list is empty, so the unknown type name alone is what gets refused.
         b.add(NativeRecipe{"Teapot", {}}, "Pot");
       },
       "no native node type \"Teapot\""},
      {"unknown setting",
       [](GraphBuilder &b) {
         // Mixer is a known type, so only the Gain setting is at fault.
         b.add(NativeRecipe{"Mixer", {{"Gain", TypedValue::scalar(1)}}}, "M");
       },
       "has no setting \"Gain\""},
      {"unconvertible setting",
       [](GraphBuilder &b) { b.set("One", "Value", TypedValue::material({})); },
       "cannot set One.Value (integer) to a material value"},
      {"unknown node", [](GraphBuilder &b) { b.connect("Two", "Out", "Surface", "Colour"); },
       "no node named \"Two\""},
      {"unknown output", [](GraphBuilder &b) { b.connect("One", "Result", "Surface", "Colour"); },
       "One has no output \"Result\""},
      {"unknown input", [](GraphBuilder &b) { b.connect("One", "Out", "Surface", "Alpha"); },
       "Surface has no input \"Alpha\""},
      {"module server nobody offers", [](GraphBuilder &b) { b.add("veskNothing", "Nothing"); },
       "no loaded module offers the node \"veskNothing\""},
  };
  NodeEditor &editor = surfaceEditor();
  // One builder serves every case, so it must stay usable after each throw.
  GraphBuilder builder(editor);
  builder.add(constantInt(1), "One");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // A step that returns without throwing fails the case.
      c.step(builder);
      ADD_FAILURE() << "no error";
    } catch (const GraphError &error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
      // Every refusal message also names the editor it came from.
      EXPECT_THAT(error.what(), HasSubstr("editor \"Surface graph\""));
    }
    // The test stops at once if a refused step left a node behind, since the checks after it would
    // then mean nothing.
    ASSERT_EQ(editor.nodes().size(), 1u);
    EXPECT_EQ(editor.connections().size(), 0u);
    // One still evaluates to 1, so its setting survived the refused set.
    EXPECT_EQ(editor.evaluateOutput("One", "Out"), TypedValue::integer(1));
  }
}

// A chain deeper than the nesting limit is cut where the limit falls: the
// node there reads its setting, and the cut is kept as a fault.
TEST_F(NativeGraphTest, EvaluationStopsAtTheNestingLimit) {
  NodeEditor &editor = surfaceEditor();
  GraphBuilder builder(editor);
  // Every mixer has black settings and Blend 0, so it passes A through. The output stays white
  // unless the chain is cut.
  const TypedValue black = TypedValue::colour(0, 0, 0);
  builder.add(constantColour(1, 1, 1), "White");
  std::string previous = "White";
  // Ten more mixers than kMaxEvaluationDepth make the chain longer than the limit allows.
  for (int i = 0; i < kMaxEvaluationDepth + 10; ++i) {
    std::string name = "Mix" + std::to_string(i);
    builder.add(mixer(black, black, 0), name).connect(previous, "Out", name, "A");
    previous = name;
  }
  builder.connect(previous, "Out", "Surface", "Colour");

  // The root asks Mix265 first; the 257th evaluation down the chain is Mix9.
  EXPECT_EQ(editor.evaluateRoot("Colour"), black);
  // Mix9 is refused and reads its own A setting, which is black. That black then flows up through
  // the later mixers to the root, and one fault records the cut.
  EXPECT_THAT(system().faults(), ElementsAre(HasSubstr("evaluation of Mix9 refused: more than "
                                                       "256 nested evaluations")));
  // The expected fault is cleared so that the fixture's TearDown finds none.
  system().clearLogs();
}

TEST_F(NativeGraphTest, NodesWithoutANameGetTheFirstFreeNumber) {
  NodeEditor &editor = surfaceEditor();
  // An unnamed node takes its type name plus the lowest free number in parentheses. Here 1 is
  // free, 2 is then taken by an explicit name, and the third node gets 3.
  editor.addNativeNode(constantInt(1));
  editor.addNativeNode(constantInt(2), "IntegerConstant (2)");
  editor.addNativeNode(constantInt(3));
  std::vector<std::string> names;
  // Nodes come back in the order they were added.
  for (const Node *node : editor.nodes()) names.push_back(node->name());
  EXPECT_THAT(names,
              ElementsAre("IntegerConstant (1)", "IntegerConstant (2)", "IntegerConstant (3)"));
}

}  // namespace
}  // namespace host::nodes

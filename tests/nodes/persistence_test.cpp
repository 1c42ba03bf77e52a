// Graphs saved and loaded through the load and save state records, in both
// encodings, and copied between editors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>

#include "node_fixture.h"

namespace host::nodes {
namespace {

using blocks::Encoding;
using blocks::LoadState;
using blocks::SaveState;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::NodeTest;

// Where a module keeps a graph: inside a block of its own, as the master
// keeps the global graph in its "Nodes" block.
constexpr LWID kNodes = LWID_('N', 'O', 'D', 'S');
// A second block after the graph's block. It lets loadGraph show that the reader can still move on
// once the graph is read.
constexpr LWID kAfter = LWID_('A', 'F', 'T', 'R');
// The {0, nullptr} entry ends the list. findBlk is given the whole list and returns the ID of the
// block it finds.
const LWBlockIdent kOuter[] = {{kNodes, "Nodes"}, {kAfter, "After"}, {0, nullptr}};

// Writes the editor's graph inside a Nodes block, then an empty After block, and returns the
// finished bytes. An empty string from editor.save means the save succeeded.
std::string saveGraph(const NodeEditor &editor, Encoding encoding) {
  SaveState save(encoding);
  LWSaveState &s = *save.record();
  s.beginBlk(s.writeData, &kOuter[0], 0);
  EXPECT_EQ(editor.save(s), "");
  s.endBlk(s.writeData);
  s.beginBlk(s.writeData, &kOuter[1], 1);
  s.endBlk(s.writeData);
  std::string bytes;
  // finish fills bytes and reports failure, and lastError says why.
  EXPECT_TRUE(save.finish(bytes)) << save.lastError();
  return bytes;
}

// Loads the graph from the "Nodes" block and checks that the reader is left
// where the module expects it: able to go on to the next block.
std::string loadGraph(NodeEditor &editor, const std::string &bytes) {
  LoadState load(bytes, "graph");
  LWLoadState &s = *load.record();
  // The first block the reader meets must be Nodes.
  EXPECT_EQ(s.findBlk(s.readData, kOuter), kNodes);
  std::string error = editor.load(s);
  // The load must leave the reader one level down, inside Nodes, with every block it opened closed
  // again.
  EXPECT_EQ(s.depth(s.readData), 1);
  // The caller closes the Nodes block itself, as a module would after its graph is read.
  s.endBlk(s.readData);
  EXPECT_EQ(s.findBlk(s.readData, kOuter), kAfter) << "the reader lost its place";
  EXPECT_EQ(load.lastError(), "");
  // The load's message is returned for the test to check; an empty string means the graph loaded.
  return error;
}

// Gives a hand-written graph the outer layout that loadGraph expects: a Nodes block with an After
// block following it.
std::string textGraph(const std::string &graph) {
  return "Nodes {\n" + graph + "}\nAfter\n";
}

class PersistenceTest : public NodeTest {
 protected:
  // The module is loaded because sample holds a testSum node.
  void SetUp() override {
    NodeTest::SetUp();
    loadNodeModule();
  }

  // Every kind of node, a setting changed, module data, links into a module
  // node and into the root.
  static NodeEditor &sample() {
    // Value is Minus plus Sum's B: -3 + 2.5 = -0.5, with the integer converted. Colour comes from
    // Mix's settings alone.
    NodeEditor &editor = surfaceEditor({{NOT_COLOR, "Colour"}, {NOT_SCALAR, "Value"}});
    GraphBuilder(editor)
        .add(constantInt(-3), "Minus")
        .add(NODEMODULE_SUM, "Sum")
        .add(mixer(TypedValue::colour(0.1, 0.2, 0.3), TypedValue::colour(1, 1, 1), 0.25), "Mix")
        .connect("Minus", "Out", "Sum", "A")
        .connect("Sum", "Sum", "Surface", "Value")
        .connect("Mix", "Out", "Surface", "Colour");
    // This value lives only in the module's instance, so it survives a round trip only if the
    // module's own save and load carry it.
    sumNode(editor, "Sum").valueB = 2.5;
    return editor;
  }
};

class RoundTripTest : public PersistenceTest, public ::testing::WithParamInterface<Encoding> {};

TEST_P(RoundTripTest, AGraphComesBackWithItsNodesLinksSettingsAndModuleData) {
  NodeEditor &original = sample();
  // Saving runs once per encoding, because the suite is instantiated for Binary and Text.
  const std::string bytes = saveGraph(original, GetParam());

  // The fresh editor gets the same root inputs, so the saved links into Surface find inputs with
  // those names.
  NodeEditor &copy = surfaceEditor({{NOT_COLOR, "Colour"}, {NOT_SCALAR, "Value"}});
  ASSERT_EQ(loadGraph(copy, bytes), "");

  std::vector<std::string> nodes;
  // Each entry pairs a node's name with its type name, in the order the nodes were added.
  for (const Node *node : copy.nodes()) nodes.push_back(node->name() + ":" + node->typeName());
  EXPECT_THAT(nodes, ElementsAre("Minus:IntegerConstant", "Sum:testSum", "Mix:Mixer"));
  EXPECT_EQ(copy.connections(), original.connections());
  EXPECT_EQ(sumNode(copy, "Sum").valueB, 2.5);
  EXPECT_EQ(copy.evaluateRoot("Value"), TypedValue::scalar(-0.5));
  EXPECT_EQ(copy.evaluateRoot("Colour"), original.evaluateRoot("Colour"));
  // The graph holds one module node, so the module sees one save call and one load call.
  EXPECT_EQ(stats().saves, 1);
  EXPECT_EQ(stats().loads, 1);
}

INSTANTIATE_TEST_SUITE_P(Encodings, RoundTripTest,
                         ::testing::Values(Encoding::Binary, Encoding::Text), [](const auto &info) {
                           return info.param == Encoding::Binary ? "Binary" : "Text";
                         });

// What a person writes in a scene file (docs/node-graphs.md).
TEST_F(PersistenceTest, AHandWrittenGraphLoads) {
  NodeEditor &editor = surfaceEditor({{NOT_COLOR, "Colour"}, {NOT_SCALAR, "Value"}});
  const std::string text = textGraph(R"(
    # A red that turns blue by a quarter, and 1 + 2.5 from the module node.
    Node "Red" {
      Native "ColourConstant"
      Set "Value" 1 0 0
    }
    Node "Mix" {
      Native "Mixer"
      Set "B" 0 0 1
      Set "Blend" 0.25
    }
    Node "Sum" {
      Server "testSum"
      Data {
        A 1
        B 2.5
      }
    }
    Link "Red" "Out" "Mix" "A"
    Link "Mix" "Out" "Surface" "Colour"
    Link "Sum" "Sum" "Surface" "Value"
  )");
  // Red goes through Mix at Blend 0.25, giving (0.75, 0, 0.25). Sum's Data sets both A and B, so
  // Value is their sum.
  ASSERT_EQ(loadGraph(editor, text), "");
  EXPECT_EQ(editor.evaluateRoot("Colour"), TypedValue::colour(0.75, 0, 0.25));
  EXPECT_EQ(editor.evaluateRoot("Value"), TypedValue::scalar(3.5));
}

// The graph that was there stays, whole, and the reader keeps its place.
TEST_F(PersistenceTest, WhatCannotBeLoadedLeavesTheGraphAsItWas) {
  // Each case is one bad text graph plus a substring its error must contain.
  struct Case {
    const char *graph;
    const char *message;
  };
  const Case cases[] = {
      {"Node \"X\" {\n Server \"veskMissing\"\n}\n",
       "no loaded module offers the node \"veskMissing\""},
      {"Node \"X\" {\n Native \"Teapot\"\n}\n", "no native node type \"Teapot\""},
      {"Node \"X\"\n", "node \"X\" has neither Server nor Native"},
      {"Node {\n Native \"Mixer\"\n}\n", "expected a node name"},
      {"Node \"A\\x00B\" {\n Native \"Mixer\"\n}\n", "expected a node name"},
      {"Node \"X\" {\n Native \"Mixer\"\n Native \"Mixer\"\n}\n", "it has a second Server"},
      {"Node \"X\" {\n Native \"Mixer\"\n Data {\n }\n}\n", "Data without a Server"},
      {"Node \"X\" {\n Native \"Mixer\"\n Set \"Blend\"\n}\n", "Set X.Blend needs 1 numbers"},
      {"Node \"X\" {\n Native \"Mixer\"\n Set \"Gain\" 1\n}\n", "has no setting \"Gain\""},
      {"Node \"X\" {\n Server \"testSum\"\n Data {\n A \"one\"\n }\n}\n",
       "node \"X\" (testSum): a testSum value is not a number"},
      {"Node \"X\" {\n Native \"Mixer\"\n}\nNode \"X\" {\n Native \"Mixer\"\n}\n",
       "two nodes are named \"X\""},
      {"Node \"Surface\" {\n Native \"Mixer\"\n}\n", "two nodes are named \"Surface\""},
      {"Link \"X\" \"Out\" \"Surface\" \"Colour\"\n", "a link comes from the unknown node \"X\""},
      {"Node \"X\" {\n Native \"Mixer\"\n}\nLink \"X\" \"Out\" \"Surface\"\n",
       "four names after Link"},
      {"Node \"X\" {\n Native \"Mixer\"\n}\nLink \"X\" \"Out\" \"X\" \"A\"\n",
       "a node cannot feed itself"},
      {"Node \"X\" {\n Native \"Mixer\"\n}\nNode \"Y\" {\n Native \"Mixer\"\n}\n"
       "Link \"X\" \"Out\" \"Y\" \"A\"\nLink \"Y\" \"Out\" \"X\" \"B\"\n",
       "it would close a cycle"},
      {"Node \"X\" {\n Native \"MaterialMaker\"\n}\nLink \"X\" \"Material\" \"Surface\" "
       "\"Colour\"\n",
       "the types do not convert"},
      {"Node \"X\" {\n Native \"Mixer\"\n}\nLink \"X\" \"Out\" \"Surface\" \"Colour\"\n"
       "Link \"X\" \"Out\" \"Surface\" \"Colour\"\n",
       "the input has a link already"},
  };
  // sample gives the graph that each failed load must leave untouched. Its links and root colour
  // are captured once for comparison.
  NodeEditor &editor = sample();
  const std::vector<Connection> connections = editor.connections();
  const TypedValue colour = editor.evaluateRoot("Colour");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.graph);
    // loadGraph also checks that the reader can still reach After, so even a failed load must
    // leave the reader where it belongs.
    EXPECT_THAT(loadGraph(editor, textGraph(c.graph)), HasSubstr(c.message));
    EXPECT_EQ(editor.connections(), connections);
    EXPECT_EQ(editor.evaluateRoot("Colour"), colour);
    // valueB is unchanged, so the existing module instance was not replaced.
    EXPECT_EQ(sumNode(editor, "Sum").valueB, 2.5);
  }
  EXPECT_EQ(stats().destroyed, 1) << "only the half-loaded module node went";
}

// The root outlives every load: its inputs hear that the old nodes went and
// the new ones came, with the root's data.
TEST_F(PersistenceTest, LoadingReplacesTheGraphAndTellsTheRoot) {
  std::vector<int> events;
  // The events vector is the root data, and the root input's callback receives it.
  NodeEditor &editor = system().createEditor("Graph", "Surface", nullptr, &events);
  // The callback records each event the Colour input hears and returns 1.
  editor.addRootInput(NOT_COLOR, "Colour", [](void *data, NodeInputID, LWNodalEvent event) {
    static_cast<std::vector<int> *>(data)->push_back(event);
    return 1;
  });
  GraphBuilder(editor)
      .add(constantColour(1, 1, 1), "White")
      .connect("White", "Out", "Surface", "Colour");

  // The whole graph is replaced: White goes, and Black, a ColourConstant with no Set, takes its
  // place.
  ASSERT_EQ(loadGraph(editor, textGraph("Node \"Black\" {\n Native \"ColourConstant\"\n}\n"
                                        "Link \"Black\" \"Out\" \"Surface\" \"Colour\"\n")),
            "");
  EXPECT_THAT(editor.connections(), ElementsAre(Connection{"Black", "Out", "Surface", "Colour"}));
  // With no Set line, Black's colour is zero.
  EXPECT_EQ(editor.evaluateRoot("Colour"), TypedValue::colour(0, 0, 0));
  // The first connect comes from linking White while building. Then White's node goes and its link
  // is cut, and last comes Black's link.
  EXPECT_THAT(events, ElementsAre(NIE_CONNECT, NIE_INPUTNODEDESTROY, NIE_DISCONNECT, NIE_CONNECT));
}

TEST_F(PersistenceTest, CopyingAGraphCopiesModuleNodesThroughTheirCopyCallback) {
  NodeEditor &original = sample();
  // The copy's root is named Channels, so links into the root are remade against that name.
  NodeEditor &copy = system().createEditor("Copy", "Channels");
  copy.addRootInput(NOT_COLOR, "Colour", nullptr);
  // The root inputs have the same names as the original's, so the root links have somewhere to go.
  copy.addRootInput(NOT_SCALAR, "Value", nullptr);

  // Module nodes are copied through their copy callback, which is counted once for the single Sum
  // node.
  copy.copyGraphFrom(original);
  EXPECT_EQ(stats().copies, 1);
  EXPECT_EQ(copy.evaluateRoot("Value"), TypedValue::scalar(-0.5));
  // The links from the original come back, retargeted to Channels.
  EXPECT_THAT(copy.connections(), ElementsAre(Connection{"Minus", "Out", "Sum", "A"},
                                              Connection{"Mix", "Out", "Channels", "Colour"},
                                              Connection{"Sum", "Sum", "Channels", "Value"}));

  // Changing the copy's instance leaves the original's Value at -0.5.
  sumNode(copy, "Sum").valueB = 0;
  EXPECT_EQ(original.evaluateRoot("Value"), TypedValue::scalar(-0.5)) << "instances are separate";
}

}  // namespace
}  // namespace host::nodes

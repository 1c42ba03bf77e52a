// What may be connected to what, and what the nodes hear when connections
// come and go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "node_fixture.h"

namespace host::nodes {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::NodeTest;

class ConnectionTest : public NodeTest {
 protected:
  // Two mixers and a constant of every type, nothing connected.
  NodeEditor &fixture() {
    NodeEditor &editor = surfaceEditor({{NOT_COLOR, "Colour"}, {NOT_MATERIAL, "Material"}});
    GraphBuilder(editor)
        .add(mixer(TypedValue::colour(0, 0, 0), TypedValue::colour(1, 1, 1), 0.5), "Mix1")
        .add(mixer(TypedValue::colour(0, 0, 0), TypedValue::colour(1, 1, 1), 0.5), "Mix2")
        .add(mixer(TypedValue::colour(0, 0, 0), TypedValue::colour(1, 1, 1), 0.5), "Mix3")
        .add(constantColour(1, 0, 0), "Red")
        .add(constantInt(1), "One")
        .add(materialMaker(), "Maker");
    return editor;
  }

  static std::string refusal(NodeEditor &editor, const Connection &c) {
    try {
      editor.connect(c.fromNode, c.fromOutput, c.toNode, c.toInput);
    } catch (const GraphError &error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(ConnectionTest, RefusesWhatCannotBeConnected) {
  struct Case {
    Connection connection;
    const char *message;
  };
  const Case cases[] = {
      {{"Red", "Out", "Surface", "Material"},
       "cannot connect Red.Out (colour) to Surface.Material (material): the types do not convert"},
      {{"Maker", "Material", "Mix1", "A"},
       "Maker.Material (material) to Mix1.A (colour): the types do not convert"},
      {{"Mix1", "Out", "Mix1", "B"}, "a node cannot feed itself"},
      // Mix1 -> Mix2 -> Mix3 is made below; closing it at either end is a cycle.
      {{"Mix3", "Out", "Mix1", "A"}, "it would close a cycle"},
      {{"Mix2", "Out", "Mix1", "Blend"}, "it would close a cycle"},
  };
  NodeEditor &editor = fixture();
  editor.connect("Mix1", "Out", "Mix2", "A");
  editor.connect("Mix2", "Out", "Mix3", "B");
  const std::vector<Connection> before = editor.connections();

  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.connection));
    EXPECT_THAT(refusal(editor, c.connection), HasSubstr(c.message));
    EXPECT_EQ(editor.connections(), before);
  }
}

// Numeric types connect across types; the value is converted on the way.
TEST_F(ConnectionTest, NumericTypesConnectAcrossTypes) {
  NodeEditor &editor = fixture();
  editor.connect("One", "Out", "Mix1", "A");
  editor.connect("Red", "Out", "Mix1", "Blend");
  // A = (1, 1, 1), B = white, Blend = mean of red = 1/3.
  EXPECT_EQ(editor.evaluateOutput("Mix1", "Out"), TypedValue::colour(1, 1, 1));
  editor.connect("Mix1", "Out", "Surface", "Colour");
  EXPECT_EQ(editor.evaluateRoot("Colour"), TypedValue::colour(1, 1, 1));
}

TEST_F(ConnectionTest, ANewConnectionReplacesTheOldOneIntoThatInput) {
  NodeEditor &editor = fixture();
  editor.connect("Red", "Out", "Surface", "Colour");
  editor.connect("Mix1", "Out", "Surface", "Colour");
  EXPECT_THAT(editor.connections(), ElementsAre(Connection{"Mix1", "Out", "Surface", "Colour"}));
  EXPECT_THAT(editor.node("Red")->output("Out")->targets(), IsEmpty());

  editor.disconnect("Surface", "Colour");
  EXPECT_THAT(editor.connections(), IsEmpty());
  EXPECT_FALSE(editor.evaluateRoot("Colour").isSet());
}

TEST_F(ConnectionTest, RemovingANodeCutsItsConnectionsBothWays) {
  NodeEditor &editor = fixture();
  editor.connect("Red", "Out", "Mix1", "A");
  editor.connect("Mix1", "Out", "Mix2", "A");
  editor.connect("Mix1", "Out", "Surface", "Colour");
  editor.removeNode("Mix1");
  EXPECT_THAT(editor.connections(), IsEmpty());
  EXPECT_EQ(editor.node("Mix1"), nullptr);
  EXPECT_FALSE(editor.evaluateRoot("Colour").isSet());
  EXPECT_THAT(editor.node("Red")->output("Out")->targets(), IsEmpty());
}

// The name a caller hands over may be the node's own, freed with the node
// before the removal is logged (a name too long to live inside the string).
// `make sanitize` reports the read of freed memory; a plain build may still
// find the old bytes there.
TEST_F(ConnectionTest, RemovingANodeByTheNameItHoldsLogsThatName) {
  NodeEditor &editor = surfaceEditor();
  GraphBuilder(editor).add(constantColour(1, 0, 0), "A red of some considerable length");
  editor.removeNode(editor.node("A red of some considerable length")->name());
  EXPECT_EQ(editor.node("A red of some considerable length"), nullptr);
  std::vector<std::string> lines;
  for (const NodeLogEntry &entry : system().log()) {
    lines.push_back(::testing::PrintToString(entry));
  }
  EXPECT_THAT(lines, Contains("Surface graph: remove A red of some considerable length"));
}

// A module node hears, with its own instance, of every change to its inputs.
TEST_F(ConnectionTest, TheNodeInstanceHearsConnectAndDisconnect) {
  loadNodeModule();
  NodeEditor &editor = surfaceEditor();
  GraphBuilder(editor)
      .add(NODEMODULE_SUM, "Sum")
      .add(constantScalar(1), "One")
      .add(constantScalar(2), "Two")
      .connect("One", "Out", "Sum", "A")
      .connect("Two", "Out", "Sum", "A")
      .connect("Two", "Out", "Sum", "B");
  editor.disconnect("Sum", "A");
  editor.removeNode("Two");

  const TestSumNode &sum = sumNode(editor, "Sum");
  std::vector<std::pair<int, int>> events;
  for (int i = 0; i < sum.eventCount; ++i) {
    events.emplace_back(sum.events[i].input, sum.events[i].event);
  }
  EXPECT_THAT(events, ElementsAre(std::pair(TESTSUM_INPUT_A, NIE_CONNECT),
                                  std::pair(TESTSUM_INPUT_A, NIE_DISCONNECT),
                                  std::pair(TESTSUM_INPUT_A, NIE_CONNECT),
                                  std::pair(TESTSUM_INPUT_B, NIE_CONNECT),
                                  std::pair(TESTSUM_INPUT_A, NIE_DISCONNECT),
                                  std::pair(TESTSUM_INPUT_B, NIE_INPUTNODEDESTROY),
                                  std::pair(TESTSUM_INPUT_B, NIE_DISCONNECT)));
}

TEST_F(ConnectionTest, EveryEditIsLoggedAndCallsTheUpdateCallback) {
  NodeEditor &editor = surfaceEditor();
  int updates = 0;
  editor.setUpdate([](NodeEditorID, void *count) { ++*static_cast<int *>(count); }, &updates);
  GraphBuilder(editor)
      .add(constantColour(1, 0, 0), "Red")
      .connect("Red", "Out", "Surface", "Colour");
  editor.removeNode("Red");
  EXPECT_EQ(updates, 3);

  std::vector<std::string> lines;
  for (const NodeLogEntry &entry : system().log()) {
    lines.push_back(::testing::PrintToString(entry));
  }
  EXPECT_THAT(lines, ElementsAre("Surface graph: create root \"Surface\"",
                                 "Surface graph: add Red (ColourConstant)", "Surface graph: update",
                                 "Surface graph: connect Red.Out -> Surface.Colour",
                                 "Surface graph: update", "Surface graph: remove Red",
                                 "Surface graph: update"));
}

// A scene's editors are logged as they come and go; scene after scene, the
// log must not keep growing for the rest of the process.
TEST_F(ConnectionTest, TheLogKeepsItsFirstEntriesOnly) {
  for (int i = 0; i < 6000; ++i) system().destroyEditor(surfaceEditor().id());
  const std::vector<NodeLogEntry> log = system().log();
  ASSERT_EQ(log.size(), 10000u);
  EXPECT_EQ(::testing::PrintToString(log.front()), "Surface graph: create root \"Surface\"");
  EXPECT_EQ(log.back().event, "destroy");
  system().clearLogs();
  surfaceEditor();
  EXPECT_EQ(system().log().size(), 1u);
}

}  // namespace
}  // namespace host::nodes

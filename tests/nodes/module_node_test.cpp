// Nodes served by a module, made through the module's "NodeHandler"
// activation as the application makes them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "node_fixture.h"

namespace host::nodes {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::NodeTest;

class ModuleNodeTest : public NodeTest {
 protected:
  // The base SetUp resets the host first, so the module is loaded after that, into the fresh host.
  void SetUp() override {
    NodeTest::SetUp();
    loadNodeModule();
  }

  // Inputs are listed before outputs, and each name is prefixed so one list shows both the socket
  // and its direction.
  static std::vector<std::string> socketNames(const Node &node) {
    std::vector<std::string> names;
    for (const auto &input : node.inputs()) names.push_back("in " + input->name());
    for (const auto &output : node.outputs()) names.push_back("out " + output->name());
    return names;
  }
};

TEST_F(ModuleNodeTest, TheModuleDeclaresItsSocketsWithTheNodesId) {
  NodeEditor &editor = surfaceEditor();
  // The module declares A, B and Sum while it is being created. Its instance keeps the node's ID
  // and input A's ID, which sumNode reaches.
  ModuleNode &node = editor.addModuleNode(NODEMODULE_SUM, "Sum");
  EXPECT_THAT(socketNames(node), ElementsAre("in A", "in B", "out Sum"));
  EXPECT_EQ(sumNode(editor, "Sum").node, node.id());
  EXPECT_EQ(node.input("A")->id(), sumNode(editor, "Sum").a);
  EXPECT_EQ(node.typeName(), NODEMODULE_SUM);
  EXPECT_EQ(node.description(), "adds A and B");
  // Only one instance has been created in this case.
  EXPECT_EQ(stats().created, 1);
}

// At 9.4 the module finds only "NodeInputFuncs"; the node is the same.
TEST_F(ModuleNodeTest, NodesAreMadeOnHostsWithEitherInputTable) {
  // The version is set before the editor and node exist, so the module finds its tables on a 9.4
  // host. B is unconnected and adds nothing, so Sum is 2.
  Host::instance().identity().setVersion(9, 4);
  NodeEditor &editor = surfaceEditor({{NOT_SCALAR, "Value"}});
  GraphBuilder(editor)
      .add(NODEMODULE_SUM, "Sum")
      .add(constantScalar(2), "Two")
      .connect("Two", "Out", "Sum", "A")
      .connect("Sum", "Sum", "Surface", "Value");
  EXPECT_EQ(editor.evaluateRoot("Value"), TypedValue::scalar(2));
}

TEST_F(ModuleNodeTest, EvaluationRunsThroughTheModuleAndBackIntoTheGraph) {
  NodeEditor &editor = surfaceEditor({{NOT_SCALAR, "Value"}});
  GraphBuilder(editor)
      .add(NODEMODULE_SUM, "Inner")
      .add(NODEMODULE_SUM, "Outer")
      .add(constantScalar(1.5), "A")
      .add(constantInt(2), "B")
      .connect("A", "Out", "Inner", "A")
      .connect("B", "Out", "Inner", "B")
      .connect("Inner", "Sum", "Outer", "A")
      .connect("Outer", "Sum", "Surface", "Value");
  // This is written straight into Outer's instance. Inner's B comes from the integer constant
  // instead.
  sumNode(editor, "Outer").valueB = 10;  // read while Outer.B is unconnected

  // Inner is 1.5 + 2 = 3.5, with the integer converted to a scalar. Outer is 3.5 + 10 = 13.5.
  EXPECT_EQ(editor.evaluateRoot("Value"), TypedValue::scalar(13.5));
  EXPECT_EQ(editor.evaluateOutput("Inner", "Sum"), TypedValue::scalar(3.5));
}

TEST_F(ModuleNodeTest, AFailedCreateIsReportedAndLeavesNoNode) {
  NodeEditor &editor = surfaceEditor();
  // The module's own error text is carried inside the GraphError, and the node whose create failed
  // is not left in the editor.
  EXPECT_THAT([&] { editor.addModuleNode(NODEMODULE_BROKEN, "Broken"); },
              ::testing::ThrowsMessage<GraphError>(HasSubstr(
                  "the node \"testBroken\" created no instance: " NODEMODULE_BROKEN_ERROR)));
  EXPECT_THAT(editor.nodes(), IsEmpty());
}

TEST_F(ModuleNodeTest, InstancesAreDestroyedWithTheirNodeOrEditor) {
  NodeEditor &editor = surfaceEditor();
  GraphBuilder(editor)
      .add(NODEMODULE_SUM, "One")
      .add(NODEMODULE_SUM, "Two")
      .add(NODEMODULE_SUM, "Three");
  // Removing one node destroys just its instance. Destroying the editor then takes the other two.
  editor.removeNode("Two");
  EXPECT_EQ(stats().destroyed, 1);
  system().destroyEditor(editor.id());
  EXPECT_EQ(stats().destroyed, 3);
  EXPECT_EQ(stats().created, 3);
}

TEST_F(ModuleNodeTest, RenderNotificationsReachTheRootAndEveryNode) {
  struct Calls {
    int init = 0, newTime = 0, cleanup = 0;
  } calls;
  LWRootCallbacks root{};
  // The root's init fails with this text. The editor must pass the text on without skipping the
  // nodes.
  root.init = [](void *data, int) -> LWError {
    ++static_cast<Calls *>(data)->init;
    return "root not ready";
  };
  root.newTime = [](void *data, LWFrame, LWTime) -> LWError {
    ++static_cast<Calls *>(data)->newTime;
    return nullptr;
  };
  root.cleanup = [](void *data) { ++static_cast<Calls *>(data)->cleanup; };
  NodeEditor &editor = system().createEditor("Graph", "Surface", &root, &calls);
  GraphBuilder(editor).add(NODEMODULE_SUM, "One").add(NODEMODULE_SUM, "Two");

  // editor.init returns the root's error, yet each node was still initialised once, as the loop
  // below checks.
  EXPECT_STREQ(editor.init(LWINIT_RENDER), "root not ready");
  // newTime passes frame 7 on to each node, which keeps it as lastFrame.
  EXPECT_EQ(editor.newTime(7, 0.25), nullptr);
  editor.cleanup();

  for (const char *name : {"One", "Two"}) {
    const TestSumNode &node = sumNode(editor, name);
    EXPECT_EQ(node.inits, 1) << name;
    EXPECT_EQ(node.lastMode, LWINIT_RENDER) << name;
    EXPECT_EQ(node.lastFrame, 7) << name;
    EXPECT_EQ(node.cleanups, 1) << name;
  }
  EXPECT_EQ(calls.init, 1);
  EXPECT_EQ(calls.newTime, 1);
  EXPECT_EQ(calls.cleanup, 1);
}

TEST_F(ModuleNodeTest, UsedItemsAreGatheredAndRenumbered) {
  NodeEditor &editor = surfaceEditor();
  GraphBuilder(editor)
      .add(NODEMODULE_SUM, "One")
      .add(NODEMODULE_SUM, "Two")
      .add(NODEMODULE_SUM, "Three");
  // Item IDs are set straight into each instance. One and Three share item 5.
  sumNode(editor, "One").items[0] = 5;
  sumNode(editor, "Two").items[0] = 9;
  sumNode(editor, "Three").items[0] = 5;
  // The shared item 5 is listed once.
  EXPECT_THAT(editor.usedItems(), ElementsAre(5u, 9u));

  // The pair {5, 7} maps item 5 to 7, and a 0, 0 pair follows it.
  const LWItemID pairs[] = {5, 7, 0, 0};
  editor.changeItemIds(pairs);
  // Both instances that used 5 now use 7. Item 9 is untouched.
  EXPECT_THAT(editor.usedItems(), ElementsAre(7u, 9u));
}

}  // namespace
}  // namespace host::nodes

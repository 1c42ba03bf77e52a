// The node globals as a module finds and uses them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/nodes/node_globals.h>

#include "node_fixture.h"

namespace host::nodes {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::NodeTest;

class NodeGlobalsTest : public NodeTest {};

// One host version to set, and whether the second input-function table should answer a lookup at
// that version.
struct VersionCase {
  int major, minor;
  bool hasSecondInputTable;
};

class InputTableVersionTest : public NodeGlobalsTest,
                              public ::testing::WithParamInterface<VersionCase> {};

// The version is set before any lookup because whether LWNODEINPUTFUNCS2_GLOBAL answers depends on
// it: at 9.4 the lookup gives null, and at 9.5, 10.0 and 11.0 it gives the second table. The first
// table answers at each of these versions.
TEST_P(InputTableVersionTest, NodeInputFuncs2FollowsTheHostVersion) {
  Host::instance().identity().setVersion(GetParam().major, GetParam().minor);
  // This is an acquiring lookup, not a transient one, so a hit must be released below. The
  // stillAcquired check at the end fails if the acquire and the release do not pair up.
  void *second = globalLookup(LWNODEINPUTFUNCS2_GLOBAL, LWGLOBAL_ACQUIRE);
  EXPECT_EQ(second != nullptr, GetParam().hasSecondInputTable);
  // A transient lookup needs no release, so it leaves nothing in the acquired list.
  EXPECT_EQ(globalLookup(LWNODEINPUTFUNCS_GLOBAL, LWGLOBAL_TRANSIENT), nodeInputFuncsTable());
  if (second) {
    EXPECT_EQ(second, nodeInputFuncs2Table());
    globalLookup(LWNODEINPUTFUNCS2_GLOBAL, LWGLOBAL_RELEASE);
  }
  EXPECT_THAT(Host::instance().globals().stillAcquired(), IsEmpty());
}

// The cases straddle the version at which the second table appears: one below it, one at it, and
// two above.
INSTANTIATE_TEST_SUITE_P(Versions, InputTableVersionTest,
                         ::testing::Values(VersionCase{9, 4, false}, VersionCase{9, 5, true},
                                           VersionCase{10, 0, true}, VersionCase{11, 0, true}));

// A root object behind an editor, as a module registers one.
struct Root {
  // These counters are bumped by the static callbacks through the void pointer that the editor
  // hands back as root data.
  int destroyed = 0;
  int updates = 0;
  static void onDestroyed(void *data) { ++static_cast<Root *>(data)->destroyed; }
  // This callback writes only the green channel, so reading the root's colour shows whether the
  // request reached this callback.
  static void onColour(void *, LWNodalAccess *, double colour[3]) { colour[1] = 1.0; }
  static void onUpdate(NodeEditorID, void *data) { ++static_cast<Root *>(data)->updates; }
};

// What the global shading service does with its graph, through the table.
TEST_F(NodeGlobalsTest, AModuleRunsAnEditorThroughTheEditorTable) {
  auto *editors = table<LWNodeEditorFuncs>(LWNODEEDITORFUNCS_GLOBAL);
  auto *inputs = table<LWNodeInputFuncs>(LWNODEINPUTFUNCS_GLOBAL);
  ASSERT_NE(editors, nullptr);
  Root root;
  LWRootCallbacks callbacks{};
  callbacks.color = Root::onColour;
  callbacks.destroyed = Root::onDestroyed;
  // An opaque channel-group handle. The test only passes it along and compares it, and never reads
  // through it.
  auto group = reinterpret_cast<LWChanGroupID>(0x1234);

  // The root data pointer given to create comes back from rootData. It is also the data that every
  // root callback receives.
  NodeEditorID id = editors->create("Global", "Surface", &callbacks, &root);
  editors->setEnvGroup(id, group);
  editors->setUpdate(id, Root::onUpdate, &root);
  NodeInputID colour = editors->addInput(id, NOT_COLOR, "Colour", nullptr);
  EXPECT_EQ(editors->rootData(id), &root);
  // A new editor starts at state 1. The 0 set next is read back, and the state log at the end must
  // hold exactly that one change.
  EXPECT_EQ(editors->getState(id), 1) << "a new editor is enabled";
  editors->setState(id, 0);
  EXPECT_EQ(editors->getState(id), 0);
  // Opening is logged. The log check at the end expects exactly one open entry, named after the
  // editor.
  editors->open(id);

  NodeEditor &editor = *system().findEditor(id);
  GraphBuilder(editor)
      .add(constantColour(0, 0, 1), "Blue")
      .connect("Blue", "Out", "Surface", "Colour");
  // There is one update for the added node and one for the connection. setUpdate was called before
  // both edits, so neither is missed.
  EXPECT_EQ(root.updates, 2);
  double value[3] = {};
  // evaluate returns 1 for a connected input and fills the caller's three doubles, so blue gives 1
  // in the third channel.
  EXPECT_EQ(inputs->evaluate(colour, nullptr, value), 1);
  EXPECT_EQ(value[2], 1.0);
  // A node reaches its editor's channel group, which setEnvGroup set before the node was added.
  EXPECT_EQ(editor.node("Blue")->editor().envGroup(), group);
  double shown[3];
  // This goes through callbacks.color, which sets only green, so shown[1] is the only channel
  // checked.
  editor.root().colour(nullptr, shown);
  EXPECT_EQ(shown[1], 1.0);

  // destroy runs the destroyed callback once with the root data, and it takes the editor out of
  // the system's lookup.
  editors->destroy(id);
  EXPECT_EQ(root.destroyed, 1);
  EXPECT_EQ(system().findEditor(id), nullptr);
  EXPECT_THAT(system().log("open"), ElementsAre(Field(&NodeLogEntry::editor, "Global")));
  EXPECT_THAT(system().log("state"), ElementsAre(Field(&NodeLogEntry::detail, "0")));
}

TEST_F(NodeGlobalsTest, NodeFuncsActOnTheNode) {
  loadNodeModule();
  NodeEditor &editor = surfaceEditor();
  auto group = reinterpret_cast<LWChanGroupID>(0x42);
  editor.setEnvGroup(group);
  ModuleNode &node = editor.addModuleNode(NODEMODULE_SUM, "Sum");
  auto *funcs = table<LWNodeFuncs>(LWNODEFUNCS_GLOBAL);

  // Colour and preview requests go through the table by node ID and land on the ModuleNode itself.
  funcs->setNodeColor(node.id(), 30, 30, 80);
  funcs->updateNodePreview(node.id());
  // chanGrp answers with the channel group of the editor that holds the node.
  EXPECT_EQ(funcs->chanGrp(node.id()), group);
  ASSERT_TRUE(node.colour().has_value());
  EXPECT_EQ(*node.colour(), (NodeColour{30, 30, 80}));
  EXPECT_EQ(node.previewUpdates(), 1);

  auto *utility = table<LWNodeUtilityFuncs>(LWNODEUTILITYFUNCS_GLOBAL);
  // Two fields are made non-zero so that clearMaterial has something to clear. The result must
  // equal the zero value of the material type.
  LWNodalMaterial material;
  material.transparency = 0.5;
  material.diffuse[1] = 2;
  utility->clearMaterial(&material);
  EXPECT_EQ(TypedValue::material(material), TypedValue::zero(NOT_MATERIAL));
}

// A module's mistakes are ignored and kept, never a crash.
TEST_F(NodeGlobalsTest, BadHandlesAndTypesAreFaultsNotCrashes) {
  NodeEditor &editor = surfaceEditor();
  Node &node = editor.addNativeNode(constantInt(1), "One");
  // Two is added and then removed so that its ID names no node.
  const NodeID gone = editor.addNativeNode(constantInt(2), "Two").id();
  editor.removeNode("Two");
  // A node's address is cast to an editor handle, so the editor table is handed a pointer that is
  // not an editor.
  const NodeEditorID noEditor = reinterpret_cast<NodeEditorID>(&node);
  const LWNodeInputFuncs *inputs = nodeInputFuncsTable();
  const LWNodeOutputFuncs *outputs = nodeOutputFuncsTable();
  const LWNodeEditorFuncs *editors = nodeEditorFuncsTable();

  EXPECT_EQ(inputs->create(gone, NOT_SCALAR, "A", nullptr), nullptr);
  EXPECT_EQ(inputs->create(node.id(), NOT_FUNCTION, "F", nullptr), nullptr);
  EXPECT_EQ(outputs->create(node.id(), NOT_SCALAR, nullptr), nullptr);
  // Destroying the root's input through an ordinary node is refused, and the input is still there
  // afterwards.
  inputs->destroy(node.id(), editor.root().input("Colour")->id());
  EXPECT_EQ(editors->getState(noEditor), 0);
  EXPECT_EQ(editors->addInput(noEditor, NOT_COLOR, "C", nullptr), nullptr);
  // Null handles return 0 and, as the fault list shows, add no fault of their own.
  EXPECT_EQ(inputs->evaluate(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(inputs->check(nullptr), 0);

  EXPECT_THAT(system().faults(),
              ElementsAre(HasSubstr("NodeInputFuncs.create: unknown node"),
                          "NodeInputFuncs.create: the host carries no function values",
                          "NodeOutputFuncs.create: null name",
                          HasSubstr("NodeInputFuncs.destroy: input \"Colour\" is not node"),
                          HasSubstr("NodeEditorFuncs.getState: unknown editor"),
                          HasSubstr("NodeEditorFuncs.addInput: unknown editor")));
  // Every create aimed at One was refused, so it has no inputs.
  EXPECT_EQ(node.inputs().size(), 0u);
  EXPECT_NE(editor.root().input("Colour"), nullptr);
  // The faults are cleared here because the fixture's TearDown expects the fault list to be empty.
  system().clearLogs();
}

}  // namespace
}  // namespace host::nodes

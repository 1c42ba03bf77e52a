/*
 * Drives the plexa adaptors that turn test handler classes into the callback tables a host fills
 * at activation, for node, master, shader, interface and layout-generic servers. Each test
 * activates an adaptor against the headless host through host::globalLookup, then calls entries of
 * the filled tables directly. Failures are injected by naming a callback in the shared failIn
 * string, and the handlers record the callback that ran in lastRan. Most cases check how a failure
 * shows: as returned error text, as a zero answer, or as a host error message read back through
 * errors().
 */
#include <functional>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "plexa/adaptors.h"
#include "test_handlers.h"

namespace {

using namespace testing_handlers;

// The tables a host hands to one activation, all empty before it.
struct NodeTables {
  LWInstanceFuncs inst{};
  LWItemFuncs item{};
  LWRenderFuncs rend{};
  // The handler stores the addresses of the sibling tables, so activation fills them in place; a
  // copied NodeTables would still point at the original's tables.
  LWNodeHandler handler{&inst, &item, &rend, nullptr, nullptr};
};
struct MasterTables {
  LWInstanceFuncs inst{};
  LWItemFuncs item{};
  LWMasterHandler handler{&inst, &item, -1, nullptr, nullptr};
};
struct ShaderTables {
  LWInstanceFuncs inst{};
  LWItemFuncs item{};
  LWRenderFuncs rend{};
  LWShaderHandler handler{&inst, &item, &rend, nullptr, nullptr};
};

class Adaptors : public HostTest {
 protected:
  // failIn and lastRan outlive each test, so they are cleared here; a name left in failIn would
  // make the next test's callbacks fail.
  void SetUp() override {
    HostTest::SetUp();
    failIn.clear();
    lastRan.clear();
  }
};

struct VersionCase {
  const char *kind;
  int version;
  int result;
};

class ActivationVersions : public Adaptors, public ::testing::WithParamInterface<VersionCase> {};

// A refused version must return its code without writing any table entry, and an accepted one must
// fill the tables, judged by a sample of entries from each.
TEST_P(ActivationVersions, AcceptOnlyTheirVersionsAndFillNothingOtherwise) {
  const VersionCase c = GetParam();
  const std::string kind = c.kind;
  int result = -1;
  bool filled = false;
  if (kind == "node") {
    NodeTables t;
    result =
        plexa::NodeAdaptor<TestNode>::activate(c.version, &host::globalLookup, &t.handler, nullptr);
    filled = t.inst.create || t.item.useItems || t.rend.init || t.handler.evaluate;
  } else if (kind == "master") {
    MasterTables t;
    result = plexa::MasterAdaptor<TestMaster>::activate(c.version, &host::globalLookup, &t.handler,
                                                        nullptr);
    filled = t.inst.create || t.item.useItems || t.handler.type != -1 || t.handler.event;
  } else if (kind == "shader") {
    ShaderTables t;
    result = plexa::ShaderAdaptor<TestShader>::activate(c.version, &host::globalLookup, &t.handler,
                                                        nullptr);
    filled = t.inst.create || t.item.useItems || t.rend.init || t.handler.evaluate;
  } else {
    result = plexa::InterfaceAdaptor<TestNode>::activate(c.version, &host::globalLookup, nullptr,
                                                         nullptr);
    // The interface adaptor gets no table here, so filled follows the result and the second
    // expectation only repeats the first.
    filled = result == AFUNC_OK;
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(filled, c.result == AFUNC_OK);
}

// Each adaptor returns 0 for the versions it accepts and 1 for the others tried: node takes 1,
// master 4, shader 4 and 6 but not 3 or 7, interface 4 and 9 but not 3.
INSTANTIATE_TEST_SUITE_P(Table, ActivationVersions,
                         ::testing::Values(VersionCase{"node", 0, 1}, VersionCase{"node", 1, 0},
                                           VersionCase{"node", 2, 1}, VersionCase{"master", 3, 1},
                                           VersionCase{"master", 4, 0}, VersionCase{"master", 5, 1},
                                           VersionCase{"shader", 3, 1}, VersionCase{"shader", 4, 0},
                                           VersionCase{"shader", 6, 0}, VersionCase{"shader", 7, 1},
                                           VersionCase{"interface", 3, 1},
                                           VersionCase{"interface", 4, 0},
                                           VersionCase{"interface", 9, 0}));

// Under the modeler every activation still succeeds and fills the other tables, but each item
// table keeps its null entries; the shader is activated at version 5 here, a version the table
// above does not try.
TEST_F(Adaptors, ModelerLeavesTheItemTableAloneAndFillsTheRest) {
  host().identity().setProgram(LWSYS_MODELER);
  NodeTables node;
  MasterTables master;
  ShaderTables shader;
  EXPECT_EQ(plexa::NodeAdaptor<TestNode>::activate(1, &host::globalLookup, &node.handler, nullptr),
            0);
  EXPECT_EQ(
      plexa::MasterAdaptor<TestMaster>::activate(4, &host::globalLookup, &master.handler, nullptr),
      0);
  EXPECT_EQ(
      plexa::ShaderAdaptor<TestShader>::activate(5, &host::globalLookup, &shader.handler, nullptr),
      0);
  for (LWItemFuncs *item : {&node.item, &master.item, &shader.item}) {
    EXPECT_EQ(item->useItems, nullptr);
    EXPECT_EQ(item->changeID, nullptr);
  }
  EXPECT_NE(node.inst.create, nullptr);
  EXPECT_NE(node.rend.newTime, nullptr);
  EXPECT_NE(node.handler.customPreview, nullptr);
  EXPECT_EQ(master.handler.type, LWMAST_SCENE);
  EXPECT_NE(shader.handler.flags, nullptr);
}

// A null handler makes the node activation fail with AFUNC_BADAPP and one error message, yet the
// host version read during the call is kept.
TEST_F(Adaptors, ActivationKeepsTheHostsWordsAndReportsItsFailure) {
  // The fixture read the host's words before this change, so a minor of 6 afterwards shows that
  // activation read them again.
  host().identity().setVersion(9, 6);
  EXPECT_EQ(plexa::NodeAdaptor<TestNode>::activate(1, &host::globalLookup, nullptr, nullptr),
            AFUNC_BADAPP);
  EXPECT_EQ(plexa::hostVersion().minor, 6);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].line1, "An exception occured in NodeHandler::Activate():");
}

// One row per callback: what the host calls, and how a failure in it shows:
// either as the returned error text or as an error message with its title.
struct FailureCase {
  const char *operation;
  const char *messageTitle;  // null: the failure comes back as the error result
};

class CallbackFailures : public Adaptors, public ::testing::WithParamInterface<FailureCase> {
 protected:
  // Runs `operation` on a fresh node through its adaptor table; returns the
  // error text the callback returned, if any.
  LWError callNode(const std::string &op) {
    NodeTables t;
    plexa::NodeAdaptor<TestNode>::activate(1, &host::globalLookup, &t.handler, nullptr);
    LWError error = nullptr;
    // Two instances are made because copy needs a target and a source; failIn is still empty, so
    // neither create fails.
    LWInstance a = t.inst.create(nullptr, nullptr, &error);
    LWInstance b = t.inst.create(nullptr, nullptr, &error);
    LWLoadState load{};
    LWSaveState save{};
    // Old and new ids in pairs, closed by an old id of 0: item 1 becomes 2.
    LWItemID pairs[] = {1, 2, 0};
    failIn = op;
    if (op == "copy") error = t.inst.copy(a, b);
    if (op == "load") error = t.inst.load(a, &load);
    if (op == "save") error = t.inst.save(a, &save);
    if (op == "descln") error = t.inst.descln(a);
    if (op == "init") error = t.rend.init(a, 1);
    if (op == "newTime") error = t.rend.newTime(a, 3, 0.1);
    if (op == "useItems") {
      EXPECT_EQ(t.item.useItems(a), nullptr);
    }
    if (op == "changeID") t.item.changeID(a, pairs);
    if (op == "cleanup") t.rend.cleanup(a);
    if (op == "evaluate") t.handler.evaluate(a, nullptr, nullptr, nullptr);
    if (op == "customPreview") t.handler.customPreview(a, 10, 10);
    EXPECT_EQ(lastRan, op);
    failIn.clear();
    t.inst.destroy(a);
    t.inst.destroy(b);
    return error;
  }
};

// Every callback failure must be caught by the adaptor: callbacks that return an LWError give back
// the text "failed in <operation>" and post no message, the others post exactly one error message
// titled after the callback, with that text as its second line.
TEST_P(CallbackFailures, NeverReachTheHost) {
  const FailureCase c = GetParam();
  LWError error = callNode(c.operation);
  const std::string text = std::string("failed in ") + c.operation;
  if (c.messageTitle) {
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].line1, c.messageTitle);
    EXPECT_EQ(errors()[0].line2, text);
  } else {
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(error), text);
    EXPECT_TRUE(errors().empty());
  }
}

// The six callbacks with an error result report through it; useItems, changeID, cleanup, evaluate
// and customPreview report through a message.
INSTANTIATE_TEST_SUITE_P(
    Node, CallbackFailures,
    ::testing::Values(FailureCase{"copy", nullptr}, FailureCase{"load", nullptr},
                      FailureCase{"save", nullptr}, FailureCase{"descln", nullptr},
                      FailureCase{"init", nullptr}, FailureCase{"newTime", nullptr},
                      FailureCase{"useItems", "An exception occured in Item::UseItems():"},
                      FailureCase{"changeID", "An exception occured in Item::ChangeID():"},
                      FailureCase{"cleanup", "An exception occured in Render::Cleanup():"},
                      FailureCase{"evaluate", "An exception occured in NodeHandler::evaluate():"},
                      FailureCase{"customPreview",
                                  "An exception occured in NodeHandler::customPreview():"}));

// A failing create must return no instance and put its text into the caller's error pointer.
TEST_F(Adaptors, CreateFailureHandsTheTextBackAndNoInstance) {
  NodeTables t;
  plexa::NodeAdaptor<TestNode>::activate(1, &host::globalLookup, &t.handler, nullptr);
  failIn = "create";
  LWError error = nullptr;
  EXPECT_EQ(t.inst.create(nullptr, nullptr, &error), nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error, "failed in create");
}

// Master and shader callbacks without an error result answer 0 when they fail and post one error
// message each, in call order.
TEST_F(Adaptors, MasterAndShaderFailuresAnswerZero) {
  MasterTables m;
  ShaderTables s;
  plexa::MasterAdaptor<TestMaster>::activate(4, &host::globalLookup, &m.handler, nullptr);
  plexa::ShaderAdaptor<TestShader>::activate(4, &host::globalLookup, &s.handler, nullptr);
  LWError error = nullptr;
  LWInstance master = m.inst.create(nullptr, nullptr, &error);
  LWInstance shader = s.inst.create(nullptr, nullptr, &error);
  // The normal answers, 1.5 and 9, are checked first so the zeros below can only come from the
  // failure path.
  EXPECT_EQ(m.handler.event(master, nullptr), 1.5);
  EXPECT_EQ(s.handler.flags(shader), 9u);

  failIn = "event";
  EXPECT_EQ(m.handler.event(master, nullptr), 0.0);
  failIn = "flags";
  EXPECT_EQ(m.handler.flags(master), 0u);
  EXPECT_EQ(s.handler.flags(shader), 0u);
  failIn = "evaluate";
  s.handler.evaluate(shader, nullptr);
  failIn.clear();

  std::vector<std::string> titles;
  for (const auto &record : errors()) titles.push_back(*record.line1);
  EXPECT_EQ(titles,
            (std::vector<std::string>{"An exception occured in MasterAdaptor::Event():",
                                      "An exception occured in MasterAdaptor::Flags():",
                                      "An exception occured in ShaderHandler::Flags():",
                                      "An exception occured in ShaderHandler::Evaluate():"}));
  m.inst.destroy(master);
  s.inst.destroy(shader);
}

// copy(a, b) makes a the target: it takes b's setting of 3 while keeping the node id it was
// created with, its host instance and its tracked item 5.
TEST_F(Adaptors, CopyAssignsSettingsAndKeepsTheTargetsOwnHandles) {
  NodeTables t;
  plexa::NodeAdaptor<TestNode>::activate(1, &host::globalLookup, &t.handler, nullptr);
  int idA = 0, idB = 0;
  LWError error = nullptr;
  auto *a = static_cast<TestNode *>(t.inst.create(nullptr, &idA, &error));
  auto *b = static_cast<TestNode *>(t.inst.create(nullptr, &idB, &error));
  plexa::LWItem itemOfA(5);
  a->track(itemOfA);
  b->setting = 3;
  EXPECT_EQ(t.inst.copy(a, b), nullptr);
  EXPECT_EQ(a->setting, 3);
  EXPECT_EQ(a->nodeId(), reinterpret_cast<NodeID>(&idA));
  EXPECT_EQ(a->hostInstance(), static_cast<LWInstance>(a));
  EXPECT_EQ(t.item.useItems(a)[0], 5u);
  t.inst.destroy(a);
  t.inst.destroy(b);
}

// Each of the four event codes answers 1, but only two of them post an instance update, both for
// the NodeHandler class and this node.
TEST_F(Adaptors, InputEventsAnnounceConnectAndDisconnectOnly) {
  int id = 0;
  TestNode node(nullptr, &id);
  node.setHostInstance(&node);
  for (int event : {0, 1, 2, 3}) EXPECT_EQ(node.InputEvent(nullptr, event), 1);
  auto updates = host().instanceUpdates().records();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].className, "NodeHandler");
  EXPECT_EQ(host().instanceUpdates().count(&node), 2u);
}

// Activation at version 4 asks the instance in local for its panel and stores it, here the node's
// own address; when the panel callback fails, activation returns AFUNC_BADAPP and posts one
// message.
TEST_F(Adaptors, InterfaceAsksTheInstanceForItsPanel) {
  int id = 0;
  TestNode node(nullptr, &id);
  LWInterface local{static_cast<LWInstance>(&node), nullptr};
  EXPECT_EQ(plexa::InterfaceAdaptor<TestNode>::activate(4, &host::globalLookup, &local, nullptr),
            0);
  EXPECT_EQ(local.panel, reinterpret_cast<LWXPanelID>(&node));

  failIn = "interface";
  EXPECT_EQ(plexa::InterfaceAdaptor<TestNode>::activate(4, &host::globalLookup, &local, nullptr),
            AFUNC_BADAPP);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].line1, "An exception occured in Xpanel::Interface():");
}

// The stub lets the command succeed; each of versions 0, 1 and 99 activates and runs it, leaving
// three command lines.
TEST_F(Adaptors, LayoutGenericRunsItsCommandOnceAtAnyVersion) {
  host().commands().stub("Probe", [](std::string_view) { return 0; });
  LWLayoutGeneric local = host().commands().layoutGeneric();
  for (int version : {0, 1, 99}) {
    EXPECT_EQ(plexa::LayoutGenericAdaptor<TestCommand>::activate(version, &host::globalLookup,
                                                                 &local, nullptr),
              0);
  }
  EXPECT_EQ(host().commands().lines().size(), 3u);
}

// UseItems and ChangeID over three tracked items (ids 1, 2, 3).
struct ChangeCase {
  std::vector<LWItemID> pairs;  // without the closing 0
  std::vector<LWItemID> after;
};

class ItemTracking : public Adaptors, public ::testing::WithParamInterface<ChangeCase> {};

// Each tracked item takes the new id of the first pair whose old id matches the id the item had
// before the call.
TEST_P(ItemTracking, ChangeIDTakesTheFirstMatchingPair) {
  int id = 0;
  TestNode node(nullptr, &id);
  plexa::LWItem one(1), two(2), three(3);
  node.track(one);
  node.track(two);
  node.track(three);
  std::vector<LWItemID> pairs = GetParam().pairs;
  // A whole zero pair closes the list, so a reader taking ids two at a time stays inside the
  // vector.
  pairs.push_back(0);
  pairs.push_back(0);
  node.ChangeID(pairs.data());
  const LWItemID *used = node.UseItems();
  std::vector<LWItemID> ids(used, used + 4);
  std::vector<LWItemID> expected = GetParam().after;
  expected.push_back(0);
  EXPECT_EQ(ids, expected);
}

// For {1, 2, 2, 1}: item 1 matches the first pair and becomes 2, item 2 matches the second pair
// and becomes 1, and the new 2 is not matched again, giving {2, 1, 3}.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemTracking,
    ::testing::Values(ChangeCase{{}, {1, 2, 3}},               // empty list
                      ChangeCase{{0, 9, 1, 7}, {1, 2, 3}},     // first old id 0 ends the list
                      ChangeCase{{2, 20}, {1, 20, 3}},         // one match
                      ChangeCase{{3, 30, 3, 31}, {1, 2, 30}},  // first pair wins
                      ChangeCase{{1, 2, 2, 1}, {2, 1, 3}},     // swap: each item read once
                      ChangeCase{{8, 80}, {1, 2, 3}}));        // no match

// With nothing tracked the list is just its closing 0, and a null change list must be ignored.
TEST_F(Adaptors, UseItemsWithNothingTrackedAndNullChangeList) {
  int id = 0;
  TestNode node(nullptr, &id);
  EXPECT_EQ(node.UseItems()[0], 0u);
  node.ChangeID(nullptr);
}

}  // namespace

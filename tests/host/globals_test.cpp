/*
 * Tests globalLookup, which answers a module's request for a named service under a use mode. Each
 * name keeps a GlobalUse tally of acquires, releases, transient lookups, bad modes and stray
 * releases, plus whether it is held. stillAcquired lists what is held. A reset zeroes the counts
 * and lifts withholdings but keeps holds; playRenderNode hides the interface globals; word globals
 * encode the current identity, and function globals reach the current logs. The second fixture
 * loads the test module, whose global servers answer names the host lacks, are activated once and
 * vanish when modules unload.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/globals.h>
#include <lwsdk/handler.h>
#include <lwsdk/host.h>

#include "fixtures/testmodule/testmodule.h"
#include "host_fixture.h"

namespace host {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using testing::HostTest;
using ::testing::IsEmpty;
using testing::testModulePath;

// The message functions global serves as the ordinary host global in most cases here.
constexpr const char *kMessages = LWMESSAGEFUNCS_GLOBAL;

// A word global packs a number into the pointer value; this takes back its low 32 bits.
uint32_t word(void *pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

class GlobalsTest : public HostTest {};

// A module's handles share one acquisition: each handle acquires, the last
// one releases.
TEST_F(GlobalsTest, ThreeAcquiresAreGivenBackByOneRelease) {
  for (int i = 0; i < 3; ++i) {
    // Every acquire of the name returns the one MessageLog::table() pointer.
    EXPECT_EQ(globalLookup(kMessages, LWGLOBAL_ACQUIRE), MessageLog::table());
  }
  EXPECT_THAT(host().globals().stillAcquired(),
              ElementsAre(Field(&GlobalUse::name, std::string(kMessages))));

  // A release returns nullptr. One release ends the hold although three acquires preceded it, so
  // nothing is stray and held turns false.
  EXPECT_EQ(globalLookup(kMessages, LWGLOBAL_RELEASE), nullptr);
  GlobalUse use = host().globals().use(kMessages);
  EXPECT_EQ(use.acquires, 3);
  EXPECT_EQ(use.releases, 1);
  EXPECT_EQ(use.strayReleases, 0);
  EXPECT_FALSE(use.held);
  EXPECT_THAT(host().globals().stillAcquired(), IsEmpty());
}

TEST_F(GlobalsTest, EachUseModeIsCountedOnItsOwn) {
  // Transient lookups are tallied apart and never hold the name. Mode 7 is none of the known
  // modes, so it gets nullptr and counts only as badMode.
  globalLookup(kMessages, LWGLOBAL_TRANSIENT);
  globalLookup(kMessages, LWGLOBAL_TRANSIENT);
  EXPECT_EQ(globalLookup(kMessages, 7), nullptr);

  GlobalUse use = host().globals().use(kMessages);
  EXPECT_EQ(use.transient, 2);
  EXPECT_EQ(use.badMode, 1);
  EXPECT_EQ(use.acquires, 0);
  EXPECT_FALSE(use.held);
}

TEST_F(GlobalsTest, AReleaseOfWhatIsNotHeldIsCountedAsStray) {
  globalLookup(kMessages, LWGLOBAL_ACQUIRE);
  globalLookup(kMessages, LWGLOBAL_RELEASE);
  // The second release finds nothing held and is counted as stray.
  globalLookup(kMessages, LWGLOBAL_RELEASE);

  EXPECT_EQ(host().globals().use(kMessages).strayReleases, 1);
  EXPECT_THAT(host().globals().stillAcquired(), IsEmpty());
}

TEST_F(GlobalsTest, AResetKeepsWhatIsHeld) {
  globalLookup(kMessages, LWGLOBAL_ACQUIRE);
  // After the reset the counts start from zero, yet the hold survives, so the later release
  // matches it and is not stray.
  host().reset();

  EXPECT_EQ(host().globals().use(kMessages).acquires, 0);
  EXPECT_THAT(host().globals().stillAcquired(),
              ElementsAre(Field(&GlobalUse::name, std::string(kMessages))));
  globalLookup(kMessages, LWGLOBAL_RELEASE);
  EXPECT_EQ(host().globals().use(kMessages).strayReleases, 0);
}

TEST_F(GlobalsTest, AWithheldGlobalIsAbsentButCountedUntilReset) {
  // Withholding makes lookups return nullptr while they are still counted; the reset at the end
  // lifts it.
  host().globals().withhold(kMessages);

  EXPECT_EQ(globalLookup(kMessages, LWGLOBAL_ACQUIRE), nullptr);
  EXPECT_EQ(globalLookup(kMessages, LWGLOBAL_TRANSIENT), nullptr);
  GlobalUse use = host().globals().use(kMessages);
  EXPECT_EQ(use.acquires, 1);
  EXPECT_FALSE(use.held);  // a failed acquire holds nothing
  EXPECT_THAT(host().globals().stillAcquired(), IsEmpty());

  host().reset();
  EXPECT_EQ(globalLookup(kMessages, LWGLOBAL_TRANSIENT), MessageLog::table());
}

// A network render node has no user interface: every interface global is
// missing, and every other service is still there.
TEST_F(GlobalsTest, ARenderNodeLacksExactlyTheInterfaceGlobals) {
  // Each name in the first list must be absent on a render node, each in the second still present.
  host().playRenderNode();
  for (const char *name : {"LWXPanel", "LWPanelServices", "File Request 2", "Info Messages 2",
                           "LW Interface Info 5", "LW Command Interface", "Directory Info"}) {
    EXPECT_EQ(globalLookup(name, LWGLOBAL_ACQUIRE), nullptr) << name;
  }
  for (const char *name : {"LW Item Info 3", "Surface Functions 3", "NodeFuncs", "File IO",
                           "Animation Envelopes", "Product Info"}) {
    EXPECT_NE(globalLookup(name, LWGLOBAL_TRANSIENT), nullptr) << name;
  }
}

TEST_F(GlobalsTest, UnknownAndNullNamesAreAbsentAndCounted) {
  EXPECT_EQ(globalLookup("No Such Global", LWGLOBAL_ACQUIRE), nullptr);
  // A null name is tallied under "<null>". uses() lists "<null>" ahead of the earlier "No Such
  // Global", so it is not in order of first lookup.
  EXPECT_EQ(globalLookup(nullptr, LWGLOBAL_TRANSIENT), nullptr);

  EXPECT_EQ(host().globals().use("No Such Global").acquires, 1);
  EXPECT_EQ(host().globals().use("<null>").transient, 1);
  EXPECT_THAT(host().globals().uses(), ElementsAre(Field(&GlobalUse::name, "<null>"),
                                                   Field(&GlobalUse::name, "No Such Global")));
}

TEST_F(GlobalsTest, WordGlobalsFollowTheCurrentIdentity) {
  // By default the system ID is Layout with the default serial, and product info is 11.0.0.
  EXPECT_EQ(word(globalLookup(LWSYSTEMID_GLOBAL, LWGLOBAL_TRANSIENT)),
            LWSYS_LAYOUT | HostIdentity::kDefaultSerial);
  EXPECT_EQ(word(globalLookup(LWPRODUCTINFO_GLOBAL, LWGLOBAL_TRANSIENT)), LWINF_MAKE(11, 0, 0));

  // The later lookups reflect these changes at once: setProgram alters the type bits and
  // setVersion the major and minor.
  host().identity().setProgram(LWSYS_MODELER);
  host().identity().setVersion(9, 5);
  EXPECT_EQ(word(globalLookup(LWSYSTEMID_GLOBAL, LWGLOBAL_TRANSIENT)) & LWSYS_TYPEBITS,
            LWSYS_MODELER);
  uint32_t product = word(globalLookup(LWPRODUCTINFO_GLOBAL, LWGLOBAL_TRANSIENT));
  EXPECT_EQ(LWINF_GETMAJOR(product), 9u);
  EXPECT_EQ(LWINF_GETMINOR(product), 5u);
}

TEST_F(GlobalsTest, FunctionGlobalsReachTheCurrentLogs) {
  // These globals are function pointers: update logs its class and instance into instanceUpdates,
  // and command runs a line through the interpreter, which records it even when unknown.
  auto *update =
      reinterpret_cast<LWInstUpdate *>(globalLookup(LWINSTUPDATE_GLOBAL, LWGLOBAL_ACQUIRE));
  auto *command = reinterpret_cast<LWCommandFunc *>(
      globalLookup(LWCOMMANDINTERFACE_GLOBAL, LWGLOBAL_TRANSIENT));
  ASSERT_NE(update, nullptr);
  ASSERT_NE(command, nullptr);

  int instance = 0;
  update(LWSHADER_HCLASS, &instance);
  EXPECT_EQ(command("NoSuchCommand"), kCommandUnknown);

  EXPECT_EQ(host().instanceUpdates().count(&instance), 1u);
  EXPECT_THAT(host().commands().lines(), ElementsAre("NoSuchCommand"));
  // Releases the acquire so nothing stays held past the case.
  globalLookup(LWINSTUPDATE_GLOBAL, LWGLOBAL_RELEASE);
}

// "Global" servers of a loaded module answer names the host does not define.
class ModuleGlobalsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The module is loaded after the base SetUp's reset; the base TearDown unloads it.
    host().loadModule(testModulePath("testmodule"));
  }
};

TEST_F(ModuleGlobalsTest, AModuleGlobalIsActivatedOnceAndCountedLikeAnyOther) {
  // The first acquire activates the server once with version 1; the transient lookup that follows
  // gets the same table without a second activation.
  auto *table = static_cast<TestGlobalTable *>(globalLookup(TESTMODULE_GLOBAL, LWGLOBAL_ACQUIRE));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->activations, 1);
  EXPECT_EQ(table->lastVersion, 1);

  EXPECT_EQ(globalLookup(TESTMODULE_GLOBAL, LWGLOBAL_TRANSIENT), table);
  EXPECT_EQ(table->activations, 1);

  GlobalUse use = host().globals().use(TESTMODULE_GLOBAL);
  EXPECT_EQ(use.acquires, 1);
  EXPECT_EQ(use.transient, 1);
  EXPECT_TRUE(use.held);
  globalLookup(TESTMODULE_GLOBAL, LWGLOBAL_RELEASE);
  EXPECT_THAT(host().globals().stillAcquired(), IsEmpty());
}

TEST_F(ModuleGlobalsTest, AServerThatFailsOrServesNothingIsNoGlobal) {
  // A server whose activation fails or serves nothing gives nullptr, and the acquire holds
  // nothing.
  for (const char *name : {TESTMODULE_FAILING_GLOBAL, TESTMODULE_EMPTY_GLOBAL}) {
    EXPECT_EQ(globalLookup(name, LWGLOBAL_ACQUIRE), nullptr) << name;
    EXPECT_FALSE(host().globals().use(name).held) << name;
  }
}

TEST_F(ModuleGlobalsTest, OnlyGlobalServersAreAsked) {
  // The module's probe and generic servers do not answer as globals.
  EXPECT_EQ(globalLookup(TESTMODULE_PROBE_SERVER, LWGLOBAL_TRANSIENT), nullptr);
  EXPECT_EQ(globalLookup(TESTMODULE_GENERIC, LWGLOBAL_TRANSIENT), nullptr);
}

TEST_F(ModuleGlobalsTest, UnloadingTheModuleTakesItsGlobalsAway) {
  ASSERT_NE(globalLookup(TESTMODULE_GLOBAL, LWGLOBAL_TRANSIENT), nullptr);
  // After unloadModules the module's global is absent.
  host().unloadModules();
  EXPECT_EQ(globalLookup(TESTMODULE_GLOBAL, LWGLOBAL_TRANSIENT), nullptr);
}

TEST_F(ModuleGlobalsTest, AModuleGlobalCanBeWithheld) {
  host().globals().withhold(TESTMODULE_GLOBAL);
  EXPECT_EQ(globalLookup(TESTMODULE_GLOBAL, LWGLOBAL_TRANSIENT), nullptr);
}

TEST_F(ModuleGlobalsTest, AModuleSeesTheHostsGlobalsThroughItsActivation) {
  ModuleFile &module = *host().modules().front();
  // The messenger posts two messages through the messages global, acquiring and releasing it via
  // the host's lookup. With that global withheld, activation returns AFUNC_BADGLOBAL and posts
  // nothing.
  EXPECT_EQ(module.activate(LWLAYOUTGENERIC_CLASS, TESTMODULE_MESSENGER, 1, nullptr), AFUNC_OK);

  EXPECT_EQ(host().messages().records().size(), 2u);
  GlobalUse use = host().globals().use(kMessages);
  EXPECT_EQ(use.acquires, 1);
  EXPECT_EQ(use.releases, 1);
  EXPECT_THAT(host().globals().stillAcquired(), IsEmpty());

  host().messages().clear();
  host().globals().withhold(kMessages);
  EXPECT_EQ(module.activate(LWLAYOUTGENERIC_CLASS, TESTMODULE_MESSENGER, 1, nullptr),
            AFUNC_BADGLOBAL);
  EXPECT_THAT(host().messages().records(), IsEmpty());
}

}  // namespace
}  // namespace host

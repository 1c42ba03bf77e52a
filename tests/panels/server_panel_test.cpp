/*
 * Tests opening a server's panel by name through ServerPanelSession, with the tessaline module
 * loaded from beside the test executable. A session found by name hands over its node's XPanel,
 * which the tests read and change, and that panel is destroyed once the session goes out of scope.
 * Clicks on the About button build classic panels that the classic service keeps for inspection
 * after they are destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/nodes/node_system.h>
#include <host/panels/server_panel.h>
#include <host/paths.h>

#include "panel_fixture.h"

namespace host::panels::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ServerPanelTest : public PanelTest {
 protected:
  // Node state and loaded modules are dropped while the panel tables are still acquired; the base
  // teardown then releases them and resets the services and host.
  void TearDown() override {
    nodes::NodeSystem::instance().reset();
    Host::instance().unloadModules();
    PanelTest::TearDown();
  }
  const ModuleFile &loadTessaline() {
    return Host::instance().loadModule(moduleNextToExecutable("tessaline").string());
  }
};

// Returns the ServerPanelError message thrown while constructing a session, or "no failure" when
// construction succeeds; other exception types propagate to the test.
std::string failureOf(const std::string &server) {
  try {
    ServerPanelSession session(server);
  } catch (const ServerPanelError &e) {
    return e.what();
  }
  return "no failure";
}

TEST_F(ServerPanelTest, AServerThatIsNotThereIsNamedInTheFailure) {
  // With nothing loaded, the failure says so instead of naming the missing server.
  EXPECT_EQ(failureOf("veskBoolLogic"), "no module is loaded");
  loadTessaline();
  EXPECT_THAT(failureOf("veskNoSuchNode"),
              HasSubstr("no server \"veskNoSuchNode\" of class NodeHandler, MasterHandler, "
                        "ShaderHandler in "));
}

// The node the application adds when the user picks "Boolean Logic".
TEST_F(ServerPanelTest, ANodesPanelIsTheOneItsInterfaceHandsOver) {
  const ModuleFile &module = loadTessaline();
  // Skips rather than fails when this module build has no such server.
  if (!module.find(LWNODE_HCLASS, "veskBoolLogic")) GTEST_SKIP() << "no veskBoolLogic yet";
  LWXPanelID shown = nullptr;
  {
    ServerPanelSession session("veskBoolLogic");
    EXPECT_EQ(session.handlerClass(), LWNODE_HCLASS);
    XPanel &panel = session.panel();
    shown = panel.handle();
    std::vector<std::string> labels;
    for (const XControl &control : panel.controls()) labels.push_back(control.label);
    EXPECT_THAT(labels, ElementsAre("", "Input A", "Input B", "Operation", "Invert", "About..."));
    // 0x9003 is the Operation popup, so setting 2 picks "A XOR B".
    EXPECT_THAT(panel.choices(0x9003), ElementsAre("A AND B", "A OR B", "A XOR B"));
    panel.setValue(0x9003, 2);
    EXPECT_EQ(panel.value(0x9003), std::optional<Value>(2));
  }
  EXPECT_TRUE(xpanels().panel(shown).destroyed());
}

// Each click builds, shows and destroys its own About panel; the canvas is
// wider than the logo, so the logo sits centred on white.
TEST_F(ServerPanelTest, AboutTwiceShowsTwoPanelsOneAfterTheOther) {
  const ModuleFile &module = loadTessaline();
  if (!module.find(LWNODE_HCLASS, "veskBoolLogic")) GTEST_SKIP() << "no veskBoolLogic yet";
  ServerPanelSession session("veskBoolLogic");
  session.panel().click(0x9005);
  session.panel().click(0x9005);

  ASSERT_EQ(classic().panels().size(), 2u);
  // A peak of one open panel shows the first About panel was destroyed before the second was
  // built.
  EXPECT_EQ(classic().mostOpenAtOnce(), 1);
  for (const ClassicPanel *about : classic().panels()) {
    EXPECT_EQ(about->title(), "About tessaline");
    EXPECT_TRUE(about->destroyed());
    const ClassicControl &canvas = *about->controls().at(0);
    ASSERT_EQ(canvas.type, ControlType::Canvas);
    Rect hot = canvas.hotArea();
    ASSERT_GT(hot.w, 132);
    const Rgb white{255, 255, 255};
    // Every pixel of the canvas's first column is white, so the count equals the height.
    EXPECT_EQ(about->image().count({hot.x, hot.y, 1, hot.h}, white), hot.h);
    // The logo is 132 by 78 and centred, e.g. a 200-wide area puts it (200 - 132) / 2 = 34 pixels
    // in.
    Rect logo{hot.x + (hot.w - 132) / 2, hot.y + (hot.h - 78) / 2, 132, 78};
    // Fewer white pixels than the rectangle holds means the logo drew something there.
    EXPECT_LT(about->image().count(logo, white), 132 * 78);
  }
}

}  // namespace
}  // namespace host::panels::testing

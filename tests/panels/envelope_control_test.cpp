// Envelope controls ("-env" types): the module hands the parameter itself
// and the panel edits it through the host's parameter functions.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/panels/xpanel_text.h>
#include <host/services/scene_services.h>
#include <lwsdk/interface.h>
#include <lwsdk/vparm.h>

#include "panel_fixture.h"

namespace host::panels::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each value serves as both control id and data id.
enum : std::uint32_t { kLevel = 0x9100, kColour = 0x9101 };

// Stands in for the module instance that the panel's get and set callbacks receive.
struct Animatable {
  LWVParmID level = nullptr;
  LWVParmID colour = nullptr;
  double plain = 0.5;
  // When set, get hands a pointer to a plain double instead of a parameter.
  bool handAPlainNumber = false;  // what a module must not do
  std::vector<std::string> calls;
};

// Returns the parameter for the asked value id, and null for ids it does not know.
void *get(void *instance, std::uint32_t vid) {
  auto *self = static_cast<Animatable *>(instance);
  if (vid == kLevel)
    return self->handAPlainNumber ? static_cast<void *>(&self->plain) : self->level;
  if (vid == kColour) return self->colour;
  return nullptr;
}

// Only records the call; the tests expect no "set" entries, because the panel writes through the
// parameter itself.
int set(void *instance, std::uint32_t vid, void *) {
  static_cast<Animatable *>(instance)->calls.push_back("set " + std::to_string(vid));
  return LWXPRC_DFLT;
}

// The change callback receives no module instance, so it reaches the Animatable through this
// pointer, which SetUp points at the fixture's one.
Animatable *current = nullptr;
void change(LWXPanelID, std::uint32_t cid, std::uint32_t, int event) {
  current->calls.push_back("change " + std::to_string(cid) + " " + std::to_string(event));
}

const LWXPanelControl kControls[] = {
    {kLevel, "Level", "percent-env"}, {kColour, "Colour", "color-env"}, {0, nullptr, nullptr}};
const LWXPanelDataDesc kData[] = {
    {kLevel, "Level", "percent-env"}, {kColour, "Colour", "color-env"}, {0, nullptr, nullptr}};

class EnvelopeControlTest : public PanelTest {
 protected:
  // Resetting the scene services makes every test start at time 0 with fresh parameters. Level is
  // set to 0.5 and colour keeps its default (0,0,0). viewInst supplies the instance to get and
  // set, and the hint adds change() as the change notifier.
  void SetUp() override {
    PanelTest::SetUp();
    SceneServices::instance().reset();
    vp = static_cast<LWVParmFuncs *>(globalLookup(LWVPARMFUNCS_GLOBAL, LWGLOBAL_TRANSIENT));
    ASSERT_NE(vp, nullptr);
    self.level = vp->create(LWVP_PERCENT, "Level", nullptr);
    self.colour = vp->create(LWVP_COLOR, "Colour", nullptr);
    const double half[3] = {0.5, 0.0, 0.0};
    vp->setVal(self.level, 0.0, half);
    current = &self;
    id = xp->create(LWXP_VIEW, kControls);
    ASSERT_NE(id, nullptr);
    xp->describe(id, kData, get, set);
    xp->viewInst(id, &self);
    xp->setData(id, 0, &self);
    const LWXPanelHint notify[] = {word(XPTAG_CHGNOTIFY), word(&change), 0};
    xp->hint(id, 0, notify);
  }
  XPanel &panel() { return xpanels().panel(id); }
  // Tests that move time set it back to 0 before they end.
  static void setTime(double seconds) { SceneServices::instance().interface().setTime(seconds); }

  LWVParmFuncs *vp = nullptr;
  Animatable self;
  LWXPanelID id = nullptr;
};

TEST_F(EnvelopeControlTest, ThePanelShowsTheParametersValueNowAndWhetherItIsAnimated) {
  // With no keys, the panel shows the set value and reports the parameter as not animated.
  EXPECT_EQ(panel().value(kLevel), std::optional<Value>(0.5));
  EXPECT_EQ(panel().animated(kLevel), std::optional<bool>(false));
  const double keys[][3] = {{0.2, 0, 0}, {0.9, 0, 0}};
  vp->setKey(self.level, 0.0, keys[0]);
  vp->setKey(self.level, 1.0, keys[1]);
  // At time 1, the keyed value 0.9 is shown and the parameter counts as animated.
  setTime(1.0);
  EXPECT_EQ(panel().value(kLevel), std::optional<Value>(0.9));
  EXPECT_EQ(panel().animated(kLevel), std::optional<bool>(true));
  EXPECT_EQ(panel().value(kColour), std::optional<Value>(Color{0, 0, 0}));
  std::ostringstream text;
  printXPanel(text, panel());
  EXPECT_THAT(text.str(), HasSubstr("\"Level\"  percent-env  percent-env = 0.9  animated"));
  EXPECT_THAT(text.str(), HasSubstr("color-env = (0, 0, 0)  not animated"));
  setTime(0.0);
}

TEST_F(EnvelopeControlTest, SettingChangesTheParameterAtTheCurrentTimeNotTheModulesSet) {
  // Colour has no keys, so the new value is read back at time 0.
  panel().setValue(kColour, Color{1.0, 0.5, 0.25});
  double values[3] = {};
  vp->getVal(self.colour, 0.0, values);
  EXPECT_THAT(values, ElementsAre(1.0, 0.5, 0.25));

  // An animated parameter gets a key at the current time; other times keep theirs.
  const double keys[][3] = {{0.2, 0, 0}, {0.9, 0, 0}};
  vp->setKey(self.level, 0.0, keys[0]);
  vp->setKey(self.level, 1.0, keys[1]);
  setTime(1.0);
  // With keys at 0 and 1 and the time at 1, only the key at time 1 becomes 0.7; the key at 0 stays
  // 0.2.
  panel().setValue(kLevel, 0.7);
  vp->getVal(self.level, 1.0, values);
  EXPECT_DOUBLE_EQ(values[0], 0.7);
  vp->getVal(self.level, 0.0, values);
  EXPECT_DOUBLE_EQ(values[0], 0.2);
  setTime(0.0);
  // Each setValue produces one change notification with event 2, in the order the values were set.
  EXPECT_THAT(self.calls, ElementsAre("change " + std::to_string(kColour) + " 2",
                                      "change " + std::to_string(kLevel) + " 2"));
}

TEST_F(EnvelopeControlTest, SomethingElseThanAParameterIsRefused) {
  self.handAPlainNumber = true;
  // The plain number is refused for both reading and writing, and it is left at 0.5.
  EXPECT_THROW(panel().value(kLevel), std::logic_error);
  EXPECT_THROW(panel().setValue(kLevel, 0.7), std::logic_error);
  EXPECT_EQ(self.plain, 0.5);
  // A parameter of the wrong shape is refused too.
  self.handAPlainNumber = false;
  // After the swap, the percent control is given the three-value colour parameter, which is
  // refused and reported in the printout.
  std::swap(self.level, self.colour);
  EXPECT_THROW(panel().value(kLevel), std::logic_error);
  std::ostringstream text;
  printXPanel(text, panel());
  EXPECT_THAT(text.str(), HasSubstr("percent-env = ? (control 0x9100 \"Level\" of type "
                                    "\"percent-env\" was handed something that is not a "
                                    "parameter of 1 value)"));
  // While the module shows no value there is nothing to set.
  self.level = nullptr;
  // When get returns null there is no value to show, and setting throws invalid_argument instead
  // of logic_error.
  EXPECT_EQ(panel().value(kLevel), std::nullopt);
  EXPECT_THROW(panel().setValue(kLevel, 0.7), std::invalid_argument);
}

}  // namespace
}  // namespace host::panels::testing

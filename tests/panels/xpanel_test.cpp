/*
 * Tests of the XPanel service as a module reaches it through the LWXPanelFuncs table, mostly on
 * the toy view panel that the fixture rebuilds for each case. Values travel through the toy's get
 * and set callbacks, typed by its data description, and every call that reaches the module shows
 * in toy.calls in order. The service records each panel's parsed hints, hint errors and events,
 * which the tests inspect instead of a screen; scripted answers stand in for the user at post.
 * Panels made without the toy, such as forms and broken tables, use XPanelTableTest.
 */
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/panels/palette.h>
#include <host/panels/xpanel_text.h>

#include "panel_fixture.h"
#include "toy_panel.h"

namespace host::panels::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Passes the table to the toy before building, because the toy's callbacks need it.
class XPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    useToyTable(xp);
    id = makeToyPanel(toy);
    ASSERT_NE(id, nullptr);
    // A clean start means any later hint error comes from the case's own hints.
    ASSERT_THAT(panel().hintErrors(), IsEmpty());
  }
  // Looks the record up by ID on each call, so it also works after the panel is destroyed.
  XPanel &panel() { return xpanels().panel(id); }

  ToyInstance toy;
  LWXPanelID id = nullptr;
};

TEST_F(XPanelTest, ValuesAreReadThroughGetWithTheViewInstanceAndTypedByTheDescription) {
  struct Case {
    std::uint32_t id;
    Value expected;
  };
  const Case cases[] = {
      {kEnabled, 0},
      {kMode, 1},
      {kAmount, 0.5},
      {kName, std::string("wood")},
      {kTint, Color{1.0, 0.5, 0.25}},
  };
  for (const Case &c : cases) {
    // The description types each result: kEnabled comes back as an int, kTint as a Color.
    EXPECT_EQ(panel().value(c.id), std::optional<Value>(c.expected)) << hexWord(c.id);
  }
  // A null from get shows as no value, while an id with no data entry throws.
  toy.showNothingForName = true;
  EXPECT_EQ(panel().value(kName), std::nullopt);
  EXPECT_THROW(panel().value(kReset), std::invalid_argument);
}

// A view panel shown modally: the user's values reach the instance through
// its set callback; the panel's title comes from the label hint of id 0.
TEST_F(XPanelTest, AViewPanelPostedModallyHandsTheUsersValuesToTheInstance) {
  // Label hint on id 0, then the array's end word.
  const LWXPanelHint title[] = {word(XPTAG_LABEL), 0, word("Toy settings"), 0};
  xp->hint(id, 0, title);
  EXPECT_EQ(panel().design().title, "Toy settings");
  // One scripted answer serves one post: its values go through set and post returns 1; the next
  // post finds no answer and cancels.
  xpanels().answerNextForm({{{kEnabled, 1}, {kAmount, 0.75}}, true});
  EXPECT_EQ(xp->post(id), 1);
  EXPECT_EQ(panel().value(kAmount), std::optional<Value>(0.75));
  EXPECT_EQ(xp->post(id), 0);  // nobody answers: the user cancels
}

TEST_F(XPanelTest, EachSetIsFollowedByItsChangeNotification) {
  // Each set is followed at once by a change with both ids equal to the control's and event 2.
  EXPECT_EQ(panel().setValue(kEnabled, 1), LWXPRC_DFLT);
  panel().setValue(kAmount, 0.75);
  panel().setValue(kName, std::string("oak"));
  panel().setValue(kTint, Color{0.0, 0.25, 1.0});

  EXPECT_THAT(
      toy.calls,
      ElementsAre("set 0x9000", "change 0x9000 0x9000 2", "set 0x9005", "change 0x9005 0x9005 2",
                  "set 0x9006", "change 0x9006 0x9006 2", "set 0x9007", "change 0x9007 0x9007 2"));
  EXPECT_EQ(toy.enabled, 1);
  EXPECT_EQ(toy.amount, 0.75);
  EXPECT_EQ(toy.name, "oak");
  EXPECT_EQ(toy.tint[2], 1.0);
}

TEST_F(XPanelTest, AValueOfTheWrongTypeNeverReachesTheModule) {
  panel().setValue(kEnabled, 1);
  // Calls are cleared so only the rejected attempts are checked.
  toy.calls.clear();
  EXPECT_THROW(panel().setValue(kAmount, std::string("lots")), std::invalid_argument);
  // Only int to double widens; a double for an integer field is refused.
  EXPECT_THROW(panel().setValue(kEnabled, 1.0), std::invalid_argument);
  EXPECT_THROW(panel().setValue(kReset, 1), std::invalid_argument);
  EXPECT_THAT(toy.calls, IsEmpty());
  panel().setValue(kAmount, 2);  // a whole number where a float goes
  EXPECT_EQ(toy.amount, 2.0);
}

// The static list is read from kModeNames; the sourced list is counted again on every request,
// hence two counts after two reads.
TEST_F(XPanelTest, ChoicesComeFromTheStaticListOrFromTheSourceAtTheMoment) {
  EXPECT_THAT(panel().choices(kMode), ElementsAre("Fast", "Good", "Best"));
  EXPECT_THAT(panel().choices(kMap), ElementsAre("(none)", "Weight", "Density"));
  toy.maps.names.push_back("Fuzz");
  EXPECT_THAT(panel().choices(kMap), ElementsAre("(none)", "Weight", "Density", "Fuzz"));
  EXPECT_EQ(toy.maps.counts, 2);

  // Three modes make index 3 out of range, while kMap has four entries once "Fuzz" is added.
  EXPECT_THROW(panel().setValue(kMode, 3), std::invalid_argument);
  panel().setValue(kMap, 3);
  EXPECT_EQ(toy.map, 3);
}

// Id 0 holds the instance, sourced controls hold their lists, and any other id has nothing.
TEST_F(XPanelTest, UserDataIsKeptByIdWithThePanelUnderZero) {
  EXPECT_EQ(xp->getData(id, 0), &toy);
  EXPECT_EQ(xp->getData(id, kMap), &toy.maps);
  EXPECT_EQ(xp->getData(id, 0x1234), nullptr);
  EXPECT_EQ(panel().viewInstance(), &toy);
}

// kEnabled starts at 0, so the group and each member start disabled.
TEST_F(XPanelTest, TheBooleanEnablesTheGroupAndEverythingInIt) {
  for (std::uint32_t id : {std::uint32_t(kDetails), std::uint32_t(kAmount), std::uint32_t(kTint)}) {
    EXPECT_FALSE(panel().isEnabled(id)) << hexWord(id);
  }
  EXPECT_TRUE(panel().isEnabled(kEnabled));
  // Caught by hand to check the message says why.
  try {
    panel().setValue(kAmount, 0.1);
    ADD_FAILURE() << "a disabled control took a value";
  } catch (const std::logic_error &e) {
    EXPECT_THAT(e.what(), HasSubstr("disabled"));
  }

  panel().setValue(kEnabled, 1);
  for (std::uint32_t id : {std::uint32_t(kDetails), std::uint32_t(kAmount), std::uint32_t(kTint)}) {
    EXPECT_TRUE(panel().isEnabled(id)) << hexWord(id);
  }
}

// The enable rule passes only when the mode's bit is in 1 << 2, i.e. mode 2, and carries its
// reason; the visible rule shows kReset only for mode 0. Mode 1 is in neither mask, so kMap is
// disabled and kReset hidden.
TEST_F(XPanelTest, MaskRulesEnableWithAReasonAndShowByTheDrivingValue) {
  const std::uint32_t mapOnly[] = {kMap, 0};
  const std::uint32_t resetOnly[] = {kReset, 0};
  const LWXPanelHint rules[] = {
      word(XPTAG_ENABLEMASK),  kMode, 1u << 2, word(mapOnly),   word("Only when Best"),
      word(XPTAG_VISIBLEMASK), kMode, 1u << 0, word(resetOnly), 0,
  };
  xp->hint(id, 0, rules);
  ASSERT_THAT(panel().hintErrors(), IsEmpty());

  struct Case {
    int mode;
    bool mapEnabled;
    bool resetShown;
    const char *reason;
  };
  const Case cases[] = {{0, false, true, "Only when Best"},
                        {1, false, false, "Only when Best"},
                        {2, true, false, ""}};
  for (const Case &c : cases) {
    // The mode is changed on the instance itself, so each check reads it again through get.
    toy.mode = c.mode;
    EXPECT_EQ(panel().isEnabled(kMap), c.mapEnabled) << "mode " << c.mode;
    EXPECT_EQ(panel().isVisible(kReset), c.resetShown) << "mode " << c.mode;
    EXPECT_EQ(panel().disabledReason(kMap), c.reason) << "mode " << c.mode;
  }
  // The loop ends at mode 2, where kReset is hidden.
  EXPECT_THROW(panel().click(kReset), std::logic_error);  // hidden at mode 2
}

TEST_F(XPanelTest, AClickRunsTheButtonFunctionThenTheChangeNotification) {
  panel().click(kReset);
  // The button function runs first, then the change notification with vid 0 and event 3; a
  // non-button cannot be clicked.
  EXPECT_THAT(toy.calls, ElementsAre("button 0x9003", "change 0x9003 0x0 3"));
  EXPECT_THROW(panel().click(kEnabled), std::invalid_argument);
}

TEST_F(XPanelTest, PickingACommandOpensTheMenuThenRunsTheCommand) {
  // The menu is counted once before the command runs.
  panel().pickCommand(kMenu, 1);
  EXPECT_EQ(toy.menu.counts, 1);
  EXPECT_THAT(toy.calls, ElementsAre("command 0x9008 1", "change 0x9008 0x0 3"));

  toy.calls.clear();
  // Two entries make index 2 out of range, and nothing reaches the module.
  EXPECT_THROW(panel().pickCommand(kMenu, 2), std::invalid_argument);
  EXPECT_THAT(toy.calls, IsEmpty());
}

TEST_F(XPanelTest, ADrawnControlLandsInAnImageClippedToTheArea) {
  // The drawing lands in a 40 by 20 image.
  Image image = panel().draw(kLogo, 40, 20);
  EXPECT_THAT(toy.calls, ElementsAre("draw 0x9004 40x20"));
  EXPECT_EQ(image.at(0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(image.at(1, 1), (Rgb{255, 0, 0}));
  // "V1": two glyphs in the text colour within their 6x8 cells at (2, 2).
  EXPECT_GT(image.count({2, 2, 12, 8}, paletteColour(LWXP_TEXT_COLOR)), 10);
  EXPECT_EQ(image.count({14, 0, 26, 19}, paletteColour(LWXP_TEXT_COLOR)), 0);
  // The box reaching far outside covers only the area's last row.
  EXPECT_EQ(image.count(image.bounds(), Rgb{0, 0, 255}), 40);
  ASSERT_TRUE(panel().control(kLogo)->lastDrawing);
  EXPECT_EQ(panel().control(kLogo)->lastDrawing->at(1, 1), (Rgb{255, 0, 0}));
  EXPECT_EQ(panel().control(kLogo)->config, std::optional<std::uint32_t>(XPCTRLCFG_THUMBNAIL));

  // Five 6-pixel glyphs make 30; the height is one cell.
  EXPECT_EQ(xp->drawf->textWidth(nullptr, "About"), 30);
  EXPECT_EQ(xp->drawf->textHeight(nullptr, "About"), 8);
  EXPECT_THROW(panel().draw(kMode, 10, 10), std::invalid_argument);
}

TEST_F(XPanelTest, DestroyingCallsTheDestroyNotificationOnce) {
  // The second destroy finds no live panel and is logged as an unknown panel.
  xp->destroy(id);
  xp->destroy(id);
  EXPECT_THAT(toy.calls, ElementsAre("destroyed"));
  EXPECT_EQ(xpanels().count(XPanelEventKind::Destroyed), 1);
  EXPECT_EQ(xpanels().count(XPanelEventKind::UnknownPanel), 1);
  EXPECT_EQ(xp->getData(id, 0), nullptr);
  // The record outlives the destroy, marked destroyed.
  EXPECT_TRUE(panel().destroyed());
  EXPECT_THAT(xpanels().livePanels(), IsEmpty());
}

TEST_F(XPanelTest, RefreshesAreCountedAndLogged) {
  xp->viewRefresh(id);
  xp->viewRefresh(id);
  EXPECT_EQ(panel().refreshes(), 2);
  std::ostringstream log;
  for (const XPanelEvent &event : xpanels().events()) log << event << '\n';
  // Two hinted entries come from makeToyPanel's two hint calls; the nine controls are kControls'
  // entries before its end.
  const std::string n = std::to_string(panel().serial());  // never reused, so it grows
  EXPECT_EQ(log.str(), "created #" + n + ": view, 9 controls\ndescribed #" + n + "\nhinted #" + n +
                           "\nhinted #" + n + "\nrefreshed #" + n + "\nrefreshed #" + n + "\n");
}

// Unknown tags are kept with their arguments and parsing goes on past them, so the known hints
// after them still apply.
TEST_F(XPanelTest, TagsAreSplitByTheirWordCountAndUnknownOnesKept) {
  const char *one[] = {"One", nullptr};
  // clang-format off
  const LWXPanelHint hints[] = {
      0x3D7F0002, 11, 22,                      // two arguments
      0x3D7E0081, 5, 6, 7, 0,                  // one argument and an inline list
      word(XPTAG_DIVIDER), kEnabled, kMode, 0, // a known tag with an inline list
      word(XPTAG_STRLIST), kMode, word(one), 0,
      0,
  };
  // clang-format on
  xp->hint(id, 0, hints);
  ASSERT_THAT(panel().hintErrors(), IsEmpty());
  ASSERT_EQ(panel().unknownHints().size(), 2u);
  EXPECT_THAT(panel().unknownHints()[0].arguments, ElementsAre(11u, 22u));
  EXPECT_THAT(panel().unknownHints()[1].arguments, ElementsAre(5u));
  EXPECT_THAT(panel().unknownHints()[1].inlineList, ElementsAre(6u, 7u));
  EXPECT_THAT(panel().choices(kMode), ElementsAre("One"));
  EXPECT_TRUE(panel().control(kEnabled)->divider);
  EXPECT_TRUE(panel().control(kMode)->divider);
  EXPECT_FALSE(panel().control(kMap)->divider);
}

// Every malformed array is refused as a whole: the good hint at its head
// (a new list for kMode) must not be applied either.
TEST_F(XPanelTest, AMalformedHintArrayIsRefusedWhole) {
  // Each case starts with a new list for kMode and group 0x90B0 must never appear, so a case
  // passes only if the whole array is dropped.
  static const char *one[] = {"One", nullptr};
  static const std::uint32_t unknownMember[] = {0x7777, 0};
  static const std::uint32_t amount[] = {kAmount, 0};
  static const std::uint32_t details[] = {kDetails, 0};
  static const std::uint32_t outer[] = {0x90B0, 0};
  static const std::uint32_t mode[] = {kMode, 0};
  // More texts than the list limit and no null, so the list has no end.
  static std::vector<const char *> endlessTexts(kMaxListEntries + 10, "x");

  struct Case {
    const char *name;
    std::vector<LWXPanelHint> tail;  // after the good hint
    const char *fault;
  };
  const Case cases[] = {
      {"a stray word", {kMode, 0}, "stands where a hint tag is expected"},
      {"a reserved word that is not 0",
       {word(XPTAG_CTRLCFG), kLogo, XPCTRLCFG_THUMBNAIL, 5},
       "argument 3 is 0x5 where 0 is expected"},
      {"an unknown control", {word(XPTAG_BUTNOTIFY), 0x7777, 0, 0}, "no control 0x7777"},
      {"a null text list", {word(XPTAG_STRLIST), kMode, 0, 0, 0}, "the text list is null"},
      {"a text list without end",
       {word(XPTAG_STRLIST), kMode, word(endlessTexts.data()), 0, 0},
       "the text list has no end"},
      {"an unknown group member",
       {word(XPTAG_GROUP), 0x90B0, word(unknownMember), 0, 0},
       "member 0x7777 is no control"},
      {"a member of two groups",
       {word(XPTAG_GROUP), 0x90B0, word(amount), 0, 0},
       "already in group 0x90A0"},
      {"a group named like a control",
       {word(XPTAG_GROUP), kMode, word(amount), 0, 0},
       "is a control's"},
      {"a group inside itself",
       {word(XPTAG_GROUP), 0x90B0, word(details), 0, word(XPTAG_GROUP), kDetails, word(outer), 0,
        0},
       "would contain its own group"},
      {"an order naming a stranger",
       {word(XPTAG_ORDER), kDetails, word(mode), 0, 0},
       "is not directly in 0x90A0"},
      {"a rule for nothing",
       {word(XPTAG_ENABLE), kEnabled, word(unknownMember), 0, 0},
       "a rule names 0x7777"},
  };
  for (const Case &c : cases) {
    std::vector<LWXPanelHint> hints = {word(XPTAG_STRLIST), kMode, word(one), 0};
    // kAmount is already in group 0x90A0 from the class hints, and kDetails inside 0x90B0 inside
    // kDetails makes a cycle.
    hints.insert(hints.end(), c.tail.begin(), c.tail.end());
    hints.push_back(0);  // never reached by the faulty ones but keeps reads in bounds
    xp->hint(id, 0, hints.data());
    ASSERT_FALSE(panel().hintErrors().empty()) << c.name;
    // Errors accumulate across cases, so the last one belongs to this case.
    EXPECT_THAT(panel().hintErrors().back(), HasSubstr(c.fault)) << c.name;
    EXPECT_THAT(panel().choices(kMode), ElementsAre("Fast", "Good", "Best")) << c.name;
    EXPECT_EQ(panel().group(0x90B0), nullptr) << c.name;
  }
  EXPECT_EQ(xpanels().count(XPanelEventKind::HintRejected), int(std::size(cases)));
}

TEST_F(XPanelTest, AnArrayWithoutItsEndWordIsReadNoFurtherThanTheLimit) {
  // No end word within the limit means the whole array is refused, unknown tags included.
  std::vector<LWXPanelHint> endless(kMaxHintWords + 100, 0x3D000000);  // tags without arguments
  xp->hint(id, 0, endless.data());
  ASSERT_EQ(panel().hintErrors().size(), 1u);
  EXPECT_THAT(panel().hintErrors()[0], HasSubstr("no end word within 4096 words"));
  EXPECT_THAT(panel().unknownHints(), IsEmpty());

  // Hints about an id that is no control are refused.
  xp->hint(id, 0x7777, toyHints());
  EXPECT_THAT(panel().hintErrors().back(), HasSubstr("the hints are about 0x7777"));
}

TEST_F(XPanelTest, LayoutFollowsTheOrderHintsAndPlacesGroupsAtTheirFirstControl) {
  auto ids = [this] {
    std::vector<std::uint32_t> found;
    for (const LayoutEntry &entry : panel().layout()) found.push_back(entry.id);
    return found;
  };
  // By default groups sit where their first member stands in the control table, with members after
  // them.
  EXPECT_THAT(ids(), ElementsAre(kLogo, kEnabled, kMode, kMap, kDetails, kAmount, kName, kTint,
                                 kReset, kMenu));

  const std::uint32_t top[] = {kReset, kDetails, 0};
  const std::uint32_t inside[] = {kTint, 0};
  // clang-format off
  const LWXPanelHint order[] = {
      word(XPTAG_ORDER), 0,        word(top),    0,
      word(XPTAG_ORDER), kDetails, word(inside), 0,
      0,
  };
  // clang-format on
  xp->hint(id, 0, order);
  // The top order puts kReset and kDetails first, then the rest in table order; inside the group
  // kTint leads, one level deep.
  EXPECT_THAT(ids(), ElementsAre(kReset, kDetails, kTint, kAmount, kName, kLogo, kEnabled, kMode,
                                 kMap, kMenu));
  EXPECT_EQ(panel().layout()[2].depth, 1);
}

// Members are indented under their group, and all four show disabled because kEnabled is 0.
TEST_F(XPanelTest, ThePanelAsTextShowsWhatAUserSees) {
  std::ostringstream text;
  printXPanel(text, panel());
  EXPECT_EQ(
      text.str(),
      "XPanel #" + std::to_string(panel().serial()) +
          " (view)\n"
          "  0x9004  \"\"  dThumbnail  draws  config 0x80000602\n"
          "  0x9000  \"Enabled\"  iBoolean  integer = 0\n"
          "  0x9001  \"Mode\"  iPopChoice  integer = 1  choices \"Fast\" | \"Good\" | \"Best\"\n"
          "  0x9002  \"Map\"  iPopChoice  integer = 0  choices \"(none)\" | \"Weight\" | "
          "\"Density\"\n"
          "  group 0x90A0  \"Details\"  disabled\n"
          "    0x9005  \"Amount\"  fPercent  percent = 0.5  disabled\n"
          "    0x9006  \"Name\"  sString  string = \"wood\"  disabled\n"
          "    0x9007  \"Tint\"  cColor  color = (1, 0.5, 0.25)  disabled\n"
          "  0x9003  \"Reset\"  vButton  button\n"
          "  0x9008  \"Actions\"  vPopCmd  choices \"Add All\" | \"Remove All\"  command\n");
}

TEST_F(XPanelTest, StaleAndMadeUpIdsAreLoggedNotFollowed) {
  auto madeUp = reinterpret_cast<LWXPanelID>(std::uintptr_t{0xDEAD});
  EXPECT_EQ(xp->getData(madeUp, 0), nullptr);
  // A made-up ID is never dereferenced; the call is only logged.
  xp->viewRefresh(madeUp);
  xpanels().reset();
  EXPECT_EQ(xp->getData(id, 0), nullptr);  // made before the reset
  // The count is taken after the reset, so the one UnknownPanel event is the stale id's lookup.
  EXPECT_EQ(xpanels().count(XPanelEventKind::UnknownPanel), 1);
  EXPECT_EQ(xpanels().find(id), nullptr);
}

// Tests here build their own panels; no toy panel is made.
class XPanelTableTest : public PanelTest {};

TEST_F(XPanelTableTest, ABrokenControlTableMakesNoPanel) {
  const LWXPanelControl repeated[] = {{1, "a", "iBoolean"}, {1, "b", "iBoolean"}, {0, 0, 0}};
  const LWXPanelControl kindless[] = {{1, "a", nullptr}, {0, 0, 0}};
  std::vector<LWXPanelControl> endless(kMaxTableEntries + 1, {7, "x", "iBoolean"});
  // Ids are distinct from 1 up, so the missing end entry is the only fault.
  for (std::size_t i = 0; i < endless.size(); ++i) endless[i].cid = std::uint32_t(i + 1);

  struct Case {
    int kind;
    const LWXPanelControl *controls;
    const char *fault;
  };
  const Case cases[] = {
      {LWXP_VIEW, nullptr, "the control table is null"},
      {3, repeated, "unknown panel kind 3"},
      {LWXP_VIEW, repeated, "control 0x1 is listed twice"},
      {LWXP_FORM, kindless, "control 0x1 has no kind"},
      {LWXP_VIEW, endless.data(), "no end entry within 1024"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(xp->create(c.kind, c.controls), nullptr) << c.fault;
    // The last event's detail names the fault.
    EXPECT_THAT(xpanels().events().back().detail, HasSubstr(c.fault));
  }
  EXPECT_THAT(xpanels().panels(), IsEmpty());
}

// A form keeps its own values; the scripted user fills it and confirms.
TEST_F(XPanelTableTest, AFormPanelIsFilledAndConfirmedByTheScriptedUser) {
  // A form keeps its own values, so describe takes no get or set callbacks.
  const LWXPanelControl controls[] = {
      {0x800, "Preset", "sPresetText"}, {0x801, "Type", "iPopChoice"}, {0, 0, 0}};
  const LWXPanelDataDesc data[] = {
      {0x800, "Preset", "string"}, {0x801, "Type", "integer"}, {0, 0, 0}};
  const char *types[] = {"Content", "Global", "User", nullptr};
  const LWXPanelHint hints[] = {word(XPTAG_STRLIST), 0x801, word(types), 0, 0};
  LWXPanelID form = xp->create(LWXP_FORM, controls);
  xp->describe(form, data, nullptr, nullptr);
  xp->hint(form, 0, hints);
  int one = 1;
  xp->formSet(form, 0x800, "none");
  xp->formSet(form, 0x801, &one);
  EXPECT_STREQ(static_cast<const char *>(xp->formGet(form, 0x800)), "none");

  xpanels().answerNextForm({{{0x800, std::string("Studio")}, {0x801, 2}}, true});
  EXPECT_EQ(xp->post(form), 1);
  EXPECT_STREQ(static_cast<const char *>(xp->formGet(form, 0x800)), "Studio");
  EXPECT_EQ(*static_cast<int *>(xp->formGet(form, 0x801)), 2);

  EXPECT_EQ(xp->post(form), 0);  // nobody answers: the user cancels
  xpanels().answerNextForm({{{0x801, 7}}, true});
  // Three types make index 7 impossible; the failed answer is logged and the form keeps 2.
  EXPECT_EQ(xp->post(form), 0);  // no entry 7: the user cannot pick it
  EXPECT_EQ(xpanels().events().back().detail, "cancelled");
  EXPECT_EQ(xpanels().count(XPanelEventKind::AnswerFailed), 1);
  EXPECT_EQ(xp->formGet(form, 0x999), nullptr);
}

// Answers typed as a person types them: a choice by its name or index, a
// number written out in full; anything else is refused and the form
// cancelled. A form nobody answers is reported before it is cancelled.
TEST_F(XPanelTableTest, TypedAnswersAreReadAsAPersonTypesThem) {
  // The third name has a prefix before its text, yet typing "User" still picks index 2.
  const LWXPanelControl controls[] = {
      {0x800, "Preset", "sPresetText"}, {0x801, "Type", "iPopChoice"}, {0, 0, 0}};
  const LWXPanelDataDesc data[] = {
      {0x800, "Preset", "string"}, {0x801, "Type", "integer"}, {0, 0, 0}};
  const char *types[] = {"Content", "Global", "\x03(c:Nc_HILIGHT)User", nullptr};
  const LWXPanelHint hints[] = {word(XPTAG_STRLIST), 0x801, word(types), 0, 0};
  LWXPanelID form = xp->create(LWXP_FORM, controls);
  xp->describe(form, data, nullptr, nullptr);
  xp->hint(form, 0, hints);

  struct Case {
    const char *type;
    int confirmed;
    int index;  // what the form holds afterwards
  };
  // Names and decimal or 0x numbers are accepted; "1x" and " 1" have stray characters and are
  // refused, and every refusal keeps the index 2 set by "0x2".
  const Case cases[] = {{"User", 1, 2},      {"Global", 1, 1}, {"0", 1, 0}, {"0x2", 1, 2},
                        {"Elsewhere", 0, 2}, {"1x", 0, 2},     {" 1", 0, 2}};
  int failures = 0;
  for (const Case &c : cases) {
    FormAnswer answer;
    answer.typed = {{0x800, "Studio; Look"}, {0x801, c.type}};
    xpanels().answerNextForm(answer);
    EXPECT_EQ(xp->post(form), c.confirmed) << c.type;
    if (!c.confirmed) {
      EXPECT_EQ(xpanels().count(XPanelEventKind::AnswerFailed), ++failures);
    }
    EXPECT_EQ(*static_cast<int *>(xp->formGet(form, 0x801)), c.index) << c.type;
  }
  EXPECT_STREQ(static_cast<const char *>(xp->formGet(form, 0x800)), "Studio; Look");

  std::vector<int> reported;
  // With a reporter set, an unanswered post reports the panel before cancelling; once it is
  // cleared, nothing is reported.
  xpanels().reportUnanswered([&](const XPanel &panel) { reported.push_back(panel.serial()); });
  EXPECT_EQ(xp->post(form), 0);
  xpanels().reportUnanswered(nullptr);
  EXPECT_EQ(xp->post(form), 0);
  EXPECT_THAT(reported, ElementsAre(xpanels().panel(form).serial()));
}

}  // namespace
}  // namespace host::panels::testing

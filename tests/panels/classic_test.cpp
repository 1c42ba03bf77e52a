/*
 * Tests the host's classic panel service with a list dialog built the way a module builds one, and
 * with scripted user input. ListDialog creates a panel holding a list and three buttons, sends
 * every control event through one static callback to handle(), and writes down what it hears. Most
 * tests queue a UserScript with scriptNextOpen before a blocking open, let the service play the
 * steps while the panel is open, then check the dialog's log, the close reason, faults and the
 * service's event record. Other tests cover canvas drawing inside the hot area, stacked layout and
 * panel growth, stepping a panel that was opened without blocking, and the logging of calls the
 * service cannot serve.
 */
#include <chrono>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/panels/palette.h>

#include "panel_fixture.h"

namespace host::panels::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// This is the Select button's label, and scripts still press the button by the text "Select".
constexpr const char *kSelectLabel = "\x03(g:8)Select\x03(j:2)\x03(i:MIMG_RIGHTARROW)";
// A row's name gets this prefix once the row is marked, and the drawn-row test compares against
// it.
constexpr const char *kHighlight = "\x03(c:Nc_HILIGHT)";
// With these flags the panel has no OK button of its own, as the faulty-step case for ok() shows.
constexpr int kNoHostButtons = PANF_BLOCKING | PANF_FRAME | PANF_NOBUTT;  // 0x45

// A list dialog as a module writes one: a list of rows it names itself,
// "Select" marking the clicked row, "Ok" closing the panel, "Nested..."
// opening a second panel. It notes every event it hears.
struct ListDialog {
  LWPanelFuncs *pan = nullptr;
  LWPanelID panel = nullptr;
  LWControlID list = nullptr, select = nullptr, ok = nullptr, nested = nullptr;
  std::vector<std::string> rows;
  std::vector<bool> marked;
  std::vector<std::string> heard;
  // The pointer that name() returns stays valid only until name() is called again.
  std::string rowText;  // overwritten by every name call, as the module's is
  // Only the Ok button sets this to 1.
  int result = 0;
  std::function<void()> onNested;

  // Double clicks as the module recognises them: the same row again within
  // the interval, measured with the module's clock.
  int lastRow = -1;
  // lastClick is compared only while lastRow is a real row (0 or more).
  std::chrono::steady_clock::time_point lastClick;
  static constexpr std::chrono::milliseconds kDoubleClick{200};

  // The dialog's address is given to the panel and to each control as user data, so the object has
  // to outlive the panel, which the destructor destroys.
  ListDialog(LWPanelFuncs *table, int rowCount) : pan(table) {
    for (int i = 0; i < rowCount; ++i) rows.push_back("Row" + std::to_string(i));
    marked.assign(rows.size(), false);
    panel = pan->create("Pick Rows", pan);
    pan->setUserData(panel, this);
    LWPanControlDesc listDesc{};
    listDesc.width = 120;
    listDesc.visibleRows = 5;
    listDesc.count = count;
    listDesc.name = name;
    list = add("ListBoxControl", &listDesc, "Unselected");
    select = add("ButtonControl", nullptr, kSelectLabel);
    ok = add("ButtonControl", nullptr, "Ok");
    nested = add("ButtonControl", nullptr, "Nested...");
  }
  ~ListDialog() { pan->destroy(panel); }

  // Every control gets this dialog as its user data and event() as its handler, so all events end
  // up in handle().
  LWControlID add(const char *type, const LWPanControlDesc *desc, const char *label) {
    LWControlID control = pan->addControl(panel, type, desc, label);
    pan->ctlSetUserData(control, this);
    pan->ctlSetEvent(control, event);
    return control;
  }

  static int count(LWControlID, void *self) {
    return static_cast<int>(static_cast<ListDialog *>(self)->rows.size());
  }
  // A negative row asks for the list title, which is why the drawn title is empty; a marked row is
  // returned with kHighlight in front.
  static const char *name(LWControlID, void *data, int row) {
    auto *self = static_cast<ListDialog *>(data);
    if (row < 0) return "";
    self->rowText = (self->marked[row] ? kHighlight : "") + self->rows[row];
    return self->rowText.c_str();
  }
  static void event(LWControlID control, void *data) {
    static_cast<ListDialog *>(data)->handle(control);
  }

  // Controls that match none of the branches are ignored, for example the StringControl that one
  // test adds.
  void handle(LWControlID control) {
    if (control == list) return clicked();
    if (control == select) {
      heard.push_back("select");
      // After a double click lastRow is -1, so a Select pressed then marks nothing.
      if (lastRow >= 0) marked[lastRow] = true;
      pan->ctlRedraw(list);
    } else if (control == ok) {
      heard.push_back("ok");
      result = 1;
      pan->close(panel);
    } else if (control == nested && onNested) {
      onNested();
    }
  }

  // A second click on the same row within 200 ms counts as a double click and resets lastRow, so a
  // third click starts fresh. Example: doubleClick(4) gives "click 4 0" then "double 4", and a
  // click 250 ms later is a plain "click 4 0" again.
  void clicked() {
    int row = pan->ctlGet(list, CTL_VALUE);
    auto now = std::chrono::steady_clock::now();
    if (row == lastRow && now - lastClick < kDoubleClick) {
      heard.push_back("double " + std::to_string(row));
      lastRow = -1;
      return;
    }
    // The logged number is the panel's PAN_QUALIFIERS value at the moment of the click.
    heard.push_back("click " + std::to_string(row) + " " +
                    std::to_string(pan->get(panel, PAN_QUALIFIERS)));
    lastRow = row;
    lastClick = now;
  }

  ClassicPanel &shown() const { return ClassicPanelService::instance().panel(panel); }
};

// Scripts find the list by its label.
const ControlRef kList = ControlRef::labelled("Unselected");

class ClassicPanelTest : public PanelTest {};

TEST_F(ClassicPanelTest, ClicksReachTheListWithTheQualifiersHeld) {
  ListDialog dialog(pan, 10);
  classic().scriptNextOpen(
      UserScript().click(kList, 5).shiftClick(kList, 2).ctrlClick(kList, 3).press("Select").press(
          "Ok"));
  // Open returns 0 even though Ok was pressed, because the module closed the panel itself (close
  // reason Module). Shift and ctrl read as qualifiers 2 and 1.
  EXPECT_EQ(pan->open(dialog.panel, kNoHostButtons), 0);

  EXPECT_THAT(dialog.heard, ElementsAre("click 5 0", "click 2 2", "click 3 1", "select", "ok"));
  EXPECT_EQ(dialog.result, 1);
  EXPECT_EQ(dialog.shown().closeReason(), CloseReason::Module);
  EXPECT_EQ(pan->get(dialog.panel, PAN_QUALIFIERS), 0);  // released after each click
  EXPECT_THAT(classic().faults(), IsEmpty());
  EXPECT_EQ(classic().pendingScripts(), 0u);
}

TEST_F(ClassicPanelTest, ADoubleClickComesAtOnceAndAWaitSeparatesTwoClicks) {
  ListDialog dialog(pan, 10);
  classic().scriptNextOpen(
      UserScript().doubleClick(kList, 4).wait(250).click(kList, 4).wait(250).click(kList, 4));
  pan->open(dialog.panel, kNoHostButtons);
  EXPECT_THAT(dialog.heard, ElementsAre("click 4 0", "double 4", "click 4 0", "click 4 0"));
}

TEST_F(ClassicPanelTest, ListRowsAreKeptAsTheModuleNamedThemWhenDrawn) {
  ListDialog dialog(pan, 7);
  classic().scriptNextOpen(UserScript().click(kList, 6).press("Select"));
  pan->open(dialog.panel, kNoHostButtons);

  const ClassicControl &list = *dialog.shown().controlLabelled("Unselected");
  EXPECT_EQ(list.shownTitle, "");
  // The service asks for every row's name on each draw, not just the five visible ones, and keeps
  // the names as they were returned.
  ASSERT_EQ(list.shownRows.size(), 7u);  // beyond the 5 visible rows too
  EXPECT_EQ(list.shownRows[0], "Row0");
  EXPECT_EQ(list.shownRows[6], std::string(kHighlight) + "Row6");
  // The two draws are the first one when the panel opens and the one after Select.
  EXPECT_EQ(list.draws, 2);  // at opening, and the redraw after Select
}

TEST_F(ClassicPanelTest, AFaultyStepEndsTheScriptAndTheUserClosesTheWindow) {
  struct Case {
    UserScript script;
    const char *fault;
  };
  const Case cases[] = {
      {UserScript().click(kList, 10).press("Ok"),
       "step 1: row 10 of list \"Unselected\" does not exist (10 rows)"},
      {UserScript().press("Nope"), "step 1: no control \"Nope\""},
      {UserScript().click(ControlRef::labelled("Ok"), 0),
       "step 1: \"Ok\" is a ButtonControl, not a ListBoxControl"},
      {UserScript().click(ControlRef::nth(ControlType::ListBox, 1), 0),
       "step 1: no control ListBoxControl #1"},
      {UserScript().ok(), "step 1: the panel has no OK button"},
      {UserScript().press("Ok").press("Ok").cancel(), "2 steps left after the panel closed"},
  };
  for (const Case &c : cases) {
    // Each case starts from a fresh service record. The first bad step is reported and the rest of
    // the script is dropped, so open returns 0 with the panel closed. In the last case, the first
    // Ok closes the panel and two steps remain.
    classic().reset();
    ListDialog dialog(pan, 10);
    classic().scriptNextOpen(c.script);
    EXPECT_EQ(pan->open(dialog.panel, kNoHostButtons), 0) << c.fault;
    EXPECT_THAT(classic().faults(), ElementsAre(c.fault));
    EXPECT_FALSE(dialog.shown().isOpen()) << c.fault;
  }
}

TEST_F(ClassicPanelTest, TheOpenResultTellsOkFromEveryOtherWayOfClosing) {
  struct Case {
    std::optional<UserScript> script;
    int result;
    CloseReason reason;
  };
  const Case cases[] = {
      {UserScript().ok(), 1, CloseReason::Ok},
      {UserScript().cancel(), 0, CloseReason::Cancel},
      {UserScript().closeWindow(), 0, CloseReason::Window},
      {std::nullopt, 0, CloseReason::Window},
  };
  for (const Case &c : cases) {
    ListDialog dialog(pan, 3);
    // closes is static because a lambda without captures is needed to convert to the close
    // callback's function pointer.
    static int closes;
    closes = 0;
    pan->setCloseFunc(dialog.panel, [](LWPanelID, void *data) {
      EXPECT_NE(data, nullptr);
      ++closes;
    });
    if (c.script) classic().scriptNextOpen(*c.script);
    // Only Ok gives 1. Cancel, closing the window, and an open with no script (which ends the same
    // way as closing the window) all give 0, and each calls the close callback exactly once.
    EXPECT_EQ(pan->open(dialog.panel, PANF_BLOCKING | PANF_CANCEL), c.result);
    EXPECT_EQ(dialog.shown().closeReason(), c.reason);
    EXPECT_EQ(closes, 1);
  }
}

TEST_F(ClassicPanelTest, APanelOpenedWhileAnotherIsOpenIsCaught) {
  ListDialog outer(pan, 2);
  // The inner panel opens from inside the outer panel's event handler while the outer one is still
  // open. The queued script was taken by the outer open, so the inner panel has none.
  outer.onNested = [this] {
    ListDialog inner(pan, 2);
    pan->open(inner.panel, kNoHostButtons);
  };
  classic().scriptNextOpen(UserScript().press("Nested...").press("Ok"));
  pan->open(outer.panel, kNoHostButtons);

  EXPECT_EQ(classic().mostOpenAtOnce(), 2);
  // The overlap is recorded as an event, not as a fault.
  ASSERT_EQ(classic().count(ClassicEventKind::Overlap), 1);
  EXPECT_THAT(classic().faults(), IsEmpty());
}

TEST_F(ClassicPanelTest, PanelsOpenedOneAfterTheOtherNeverOverlap) {
  for (int i = 0; i < 2; ++i) {
    ListDialog dialog(pan, 2);
    pan->open(dialog.panel, PANF_BLOCKING);
  }
  EXPECT_EQ(classic().mostOpenAtOnce(), 1);
  EXPECT_EQ(classic().count(ClassicEventKind::Overlap), 0);
  // Both panels stay listed after their dialogs destroyed them.
  EXPECT_EQ(classic().panels().size(), 2u);
}

// The About panel's way: a canvas the size of the logo and lines of text;
// the canvas is widened to the panel and centred; its draw callback reads
// its hot area and paints it.
TEST_F(ClassicPanelTest, ACanvasIsDrawnByTheModuleInsideItsHotArea) {
  LWPanelID panel = pan->create("About tessaline", pan);
  LWPanControlDesc area{};
  area.width = 132;
  area.height = 78;
  LWControlID canvas = pan->addControl(panel, "CanvasControl", &area, "");
  const char *lines[] = {"tessaline", " ", "We thank our beta testers!", nullptr};
  LWPanControlDesc text{};
  text.text = lines;
  pan->addControl(panel, "TextControl", &text, "");

  // Before any change, the hot area has the size given in the description.
  EXPECT_EQ(pan->ctlGet(canvas, CTL_HOTW), 132);
  EXPECT_EQ(pan->ctlGet(canvas, CTL_HOTH), 78);
  int w1 = pan->get(panel, PAN_W);
  // Widening the canvas to the panel's current width makes the panel grow; the canvas is then
  // moved right by half of the growth plus 6.
  pan->ctlSet(canvas, CTL_W, w1);
  int w2 = pan->get(panel, PAN_W);
  EXPECT_GT(w2, w1);  // the panel grew to fit the wider canvas
  pan->ctlSet(canvas, CTL_X, (w2 - w1) / 2 + 6);

  // These are static because the draw lambda cannot capture and must still reach the panel table
  // and panel.
  static LWPanelFuncs *table;
  static LWPanelID drawnOn;
  table = pan;
  drawnOn = panel;
  pan->ctlSetUserData(canvas, &drawnOn);
  pan->ctlSetDraw(canvas, [](LWControlID ctl, void *data, int mode) {
    EXPECT_EQ(data, &drawnOn);
    int x = table->ctlGet(ctl, CTL_HOTX), y = table->ctlGet(ctl, CTL_HOTY);
    int w = table->ctlGet(ctl, CTL_HOTW), h = table->ctlGet(ctl, CTL_HOTH);
    // The hot area is filled white and one red pixel is set at its centre, so the white count is
    // the area minus one.
    table->drawFuncs->drawRGBBox(drawnOn, 255, 255, 255, x, y, w, h);
    table->drawFuncs->drawRGBPixel(drawnOn, 200, 10, 10, x + w / 2, y + h / 2);
  });
  EXPECT_EQ(pan->open(panel, PANF_BLOCKING), 0);

  const ClassicPanel &shown = classic().panel(panel);
  const ClassicControl &drawn = *shown.controls()[0];
  Rect hot = drawn.hotArea();
  // The canvas width w1 includes a frame on each side, so the hot width is w1 minus two frames.
  EXPECT_EQ(hot.w, w1 - 2 * kFrame);
  EXPECT_EQ(shown.image().count(hot, Rgb{255, 255, 255}), hot.w * hot.h - 1);
  EXPECT_EQ(shown.image().at(hot.x + hot.w / 2, hot.y + hot.h / 2), (Rgb{200, 10, 10}));
  EXPECT_EQ(shown.image().at(hot.x - kFrame, hot.y), kControlFrame);
  EXPECT_THAT(shown.controls()[1]->lines,
              ElementsAre("tessaline", " ", "We thank our beta testers!"));
  EXPECT_EQ(shown.title(), "About tessaline");
  pan->destroy(panel);
  // The service keeps the panel's record after destroy and marks it destroyed.
  EXPECT_TRUE(shown.destroyed());
}

TEST_F(ClassicPanelTest, ControlsAreStackedAndThePanelGrowsToFitThem) {
  LWPanelID panel = pan->create("Layout", pan);
  LWControlID button = pan->addControl(panel, "ButtonControl", nullptr, "Append");
  LWPanControlDesc listDesc{};
  listDesc.width = 250;
  listDesc.visibleRows = 20;
  LWControlID list = pan->addControl(panel, "ListBoxControl", &listDesc, "Rows");

  // Controls are stacked from the top-left margin, each one a control gap below the one before it.
  EXPECT_EQ(pan->ctlGet(button, CTL_X), kPanelMargin);
  EXPECT_EQ(pan->ctlGet(button, CTL_Y), kPanelMargin);
  EXPECT_EQ(pan->ctlGet(button, CTL_W), 6 * 6 + kButtonPadding + 2 * kFrame);
  EXPECT_EQ(pan->ctlGet(list, CTL_Y),
            pan->ctlGet(button, CTL_Y) + pan->ctlGet(button, CTL_H) + kControlGap);
  // The list's hot area starts below its frame and label, and is 21 rows high for 20 visible rows.
  EXPECT_EQ(pan->ctlGet(list, CTL_HOTY), pan->ctlGet(list, CTL_Y) + kFrame + kLabelHeight);
  EXPECT_EQ(pan->ctlGet(list, CTL_HOTH), 21 * kRowHeight);
  EXPECT_EQ(pan->get(panel, PAN_W), kPanelMargin + 250 + 2 * kFrame + kPanelMargin);

  // An explicit width is kept, but moving a control past the right edge grows the panel to hold it
  // plus a margin.
  pan->set(panel, PAN_W, 600);
  EXPECT_EQ(pan->get(panel, PAN_W), 600);
  pan->ctlSet(button, CTL_X, 700);
  EXPECT_EQ(pan->get(panel, PAN_W), 700 + pan->ctlGet(button, CTL_W) + kPanelMargin);
  pan->destroy(panel);
}

TEST_F(ClassicPanelTest, APanelOpenedWithoutBlockingIsDrivenStepByStep) {
  ListDialog dialog(pan, 3);
  LWPanControlDesc field{};
  field.width = 100;
  LWControlID text = dialog.add("StringControl", &field, "Pattern");
  // Without PANF_BLOCKING, open returns 1 at once and the panel stays open until it is closed.
  EXPECT_EQ(pan->open(dialog.panel, PANF_FRAME), 1);
  ASSERT_TRUE(dialog.shown().isOpen());

  UserScript steps = UserScript().type(ControlRef::labelled("Pattern"), "metal*").click(kList, 1);
  for (const UserStep &step : steps.steps()) {
    // perform() returns an empty string when a step succeeds and a message when it cannot be done.
    EXPECT_EQ(classic().perform(dialog.shown(), step), "");
  }
  EXPECT_STREQ(pan->ctlGetText(text), "metal*");
  EXPECT_THAT(dialog.heard, ElementsAre("click 1 0"));

  pan->close(dialog.panel);
  // Once the panel is closed, the same click is refused with a message instead of reaching the
  // list.
  EXPECT_EQ(classic().perform(dialog.shown(), steps.steps()[1]), "the panel is not open");
}

TEST_F(ClassicPanelTest, CallsTheServiceCannotTakeAreLoggedNotFollowed) {
  LWPanelID panel = pan->create("Short-lived", pan);
  LWControlID button = pan->addControl(panel, "ButtonControl", nullptr, "Go");
  // Bad calls still return something: an unknown type gives a null control, an unknown attribute
  // gives 0, and calls on a destroyed panel give 0 or do nothing.
  EXPECT_EQ(pan->addControl(panel, "SliderControl", nullptr, "x"), nullptr);
  pan->ctlSet(button, CTL_HOTX, 3);
  EXPECT_EQ(pan->get(panel, 99), 0);
  pan->destroy(panel);
  EXPECT_EQ(pan->ctlGet(button, CTL_X), 0);
  EXPECT_EQ(pan->open(panel, PANF_BLOCKING), 0);
  pan->drawFuncs->drawRGBPixel(panel, 1, 2, 3, 0, 0);

  std::vector<std::string> log;
  for (const ClassicEvent &event : classic().events()) {
    std::ostringstream line;
    line << event;
    log.push_back(line.str());
  }
  // The expected log lines refer to the panel by its serial, so the serial is read back from the
  // service.
  const std::string n = "#" + std::to_string(classic().panel(panel).serial());
  EXPECT_THAT(log, ElementsAre("created " + n + ": Short-lived",
                               "bad call " + n + ": addControl of unknown type \"SliderControl\"",
                               "bad call: ctlSet of attribute 4 (read only or unknown)",
                               "bad call " + n + ": get of panel attribute 99", "destroyed " + n,
                               "unknown panel " + n + ": ctlGet on a control of a destroyed panel",
                               "unknown panel " + n + ": open on a destroyed panel",
                               "unknown panel " + n + ": draw on a destroyed panel"));
}

}  // namespace
}  // namespace host::panels::testing

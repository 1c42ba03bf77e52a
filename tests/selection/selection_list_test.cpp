// The two-list selection dialog with a scripted user: marking by click,
// Ctrl and Shift, moves by button and double click, the outcome, layout.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include <host/panels/scripted_user.h>

#include "dialog_fixture.h"
#include "selection/selection_list.h"

namespace tessaline {
namespace {

using host::panels::ClassicControl;
using host::panels::ControlRef;
using host::panels::UserScript;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Both lists are found by label, so row indices are positions in the sorted list shown.
const ControlRef kUnselected = ControlRef::labelled("Unselected");
const ControlRef kSelected = ControlRef::labelled("Selected");
// Marked rows are shown with this prefix before their name. It is compared as bytes.
constexpr const char *kHighlight = "\x03(c:Nc_HILIGHT)";

class SelectionListTest : public DialogTest {
 protected:
  // Rows by name; a leading "+" starts the row on the "Selected" side.
  static void addRows(SelectionList &list, const std::vector<std::string> &rows) {
    for (const std::string &row : rows) {
      // The "+" is stripped from the name. Each entry is handed to an `EntryReference` as it is
      // added.
      const bool selected = row[0] == '+';
      list.add(EntryReference(new SelectionEntry(row.substr(selected ? 1 : 0), selected)));
    }
  }
  static std::vector<std::string> names(const SelectionList &list) {
    std::vector<std::string> out;
    // Lists the entries in the list's own order; each case's `chosen` is compared to this after
    // the dialog.
    for (const EntryReference &entry : list.entries()) out.push_back(entry->name());
    return out;
  }
  static const ClassicControl &control(const ControlRef &ref) { return *ref.find(shown()); }
};

struct Case {
  const char *what;
  std::vector<std::string> rows;
  UserScript user;
  int result;
  std::vector<std::string> chosen;  // the entries after the dialog
};

TEST_F(SelectionListTest, TheUsersMovesDecideWhatComesBack) {
  // Capitals sort first, so the unselected rows are 0 Bravo, 1 Echo, 2 alpha, and the selected
  // rows are 0 Delta, 1 charlie.
  const std::vector<std::string> five = {"+Delta", "alpha", "Bravo", "+charlie", "Echo"};
  // Sorted byte-wise: unselected Bravo, Echo, alpha; selected Delta, charlie.
  const std::vector<std::string> letters = {"a", "b", "c", "d", "e", "f", "g", "h"};
  // In the Ctrl case, click 0 marks Bravo, Ctrl+2 adds alpha, Ctrl+0 unmarks Bravo and Ctrl+1 adds
  // Echo, so Echo and alpha move. In the Shift case, clicking f (5) then Shift+c (2) marks c
  // through f. Deselect on selected row 1 sends charlie back. Waiting 700 between two clicks is no
  // double click, so nothing moves.
  const Case cases[] = {
      {"Ok at once", five, UserScript().press("Ok"), 1, {"Delta", "charlie"}},
      {"all start selected", {"+b", "+a"}, UserScript().press("Ok"), 1, {"a", "b"}},
      {"one click and Select",
       five,
       UserScript().click(kUnselected, 1).press("Select").press("Ok"),
       1,
       {"Delta", "Echo", "charlie"}},
      {"a new click forgets the old mark",
       five,
       UserScript().click(kUnselected, 0).click(kUnselected, 2).press("Select").press("Ok"),
       1,
       {"Delta", "alpha", "charlie"}},
      {"Ctrl adds and removes marks",
       five,
       UserScript()
           .click(kUnselected, 0)
           .ctrlClick(kUnselected, 2)
           .ctrlClick(kUnselected, 0)
           .ctrlClick(kUnselected, 1)
           .press("Select")
           .press("Ok"),
       1,
       {"Delta", "Echo", "alpha", "charlie"}},
      {"Shift marks the run from the last click",
       letters,
       UserScript().click(kUnselected, 5).shiftClick(kUnselected, 2).press("Select").press("Ok"),
       1,
       {"c", "d", "e", "f"}},
      {"Deselect moves back",
       five,
       UserScript().click(kSelected, 1).press("Deselect").press("Ok"),
       1,
       {"Delta"}},
      {"a double click moves the row at once",
       five,
       UserScript().doubleClick(kUnselected, 2).press("Ok"),
       1,
       {"Delta", "alpha", "charlie"}},
      {"clicks far apart are no double click",
       five,
       UserScript().click(kUnselected, 2).wait(700).click(kUnselected, 2).press("Ok"),
       1,
       {"Delta", "charlie"}},
      {"Select All",
       five,
       UserScript().press("Select All").press("Ok"),
       1,
       {"Bravo", "Delta", "Echo", "alpha", "charlie"}},
      {"Deselect All", five, UserScript().press("Deselect All").press("Ok"), 1, {}},
      {"Swap All", five, UserScript().press("Swap All").press("Ok"), 1, {"Bravo", "Echo", "alpha"}},
      {"Cancel after moves",
       five,
       UserScript().press("Select All").press("Cancel"),
       0,
       {"Bravo", "Delta", "Echo", "alpha", "charlie"}},
      {"the window closed", five, UserScript().closeWindow(), 0, {"Delta", "charlie"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting the classic service per case keeps earlier dialogs out of `faults()` and the shown
    // panel.
    classic().reset();
    SelectionList list;
    addRows(list, c.rows);
    classic().scriptNextOpen(c.user);
    // `Open` returns 1 for Ok and 0 for Cancel or a closed window.
    EXPECT_EQ(list.Open("Select Things"), c.result);
    EXPECT_THAT(names(list), ElementsAreArray(c.chosen));
    EXPECT_THAT(classic().faults(), IsEmpty());
  }
}

TEST_F(SelectionListTest, MarkedRowsAreHighlightedUntilTheyMove) {
  SelectionList list;
  addRows(list, {"b", "a", "c", "+z"});
  // Click 0 marks "a" and Ctrl+2 marks "c". Both stay highlighted because no button moves them.
  classic().scriptNextOpen(UserScript().click(kUnselected, 0).ctrlClick(kUnselected, 2));
  list.Open("Select Things");
  const std::string marked = std::string(kHighlight);
  EXPECT_THAT(control(kUnselected).shownRows, ElementsAre(marked + "a", "b", marked + "c"));
  EXPECT_THAT(control(kSelected).shownRows, ElementsAre("z"));
  EXPECT_EQ(control(kUnselected).shownTitle, "");

  // A moved row arrives unmarked and sorted in.
  SelectionList again;
  addRows(again, {"b", "a", "c", "+z"});
  classic().scriptNextOpen(
      UserScript().click(kUnselected, 0).ctrlClick(kUnselected, 2).press("Select"));
  again.Open("Select Things");
  ClassicControl &selected = *kSelected.find(*classic().panels().back());
  // After Select, "a" and "c" arrive without the highlight prefix, sorted in with "z".
  EXPECT_THAT(selected.shownRows, ElementsAre("a", "c", "z"));
}

TEST_F(SelectionListTest, NothingToShowIsSaidAndNoPanelIsMade) {
  SelectionList list;
  // An empty list returns 0, posts one info line and opens no panel.
  EXPECT_EQ(list.Open("Select Surfaces"), 0);
  EXPECT_THAT(infoLines(), ElementsAre("There are no items to select."));
  EXPECT_THAT(classic().panels(), IsEmpty());
}

TEST_F(SelectionListTest, ListsSitSideBySideWithTheButtonsBetween) {
  SelectionList list;
  addRows(list, {"a", "+b"});
  // The list width given here becomes each list's area width; both lists show 25 rows.
  list.setListWidth(300);
  list.Open("Select Surfaces");
  const host::panels::ClassicPanel &panel = shown();
  EXPECT_EQ(panel.title(), "Select Surfaces");
  EXPECT_EQ(panel.openFlags(), 0x45);
  const auto &unselected = control(kUnselected), &selected = control(kSelected);
  EXPECT_EQ(unselected.areaWidth, 300);
  EXPECT_EQ(unselected.visibleRows, 25);
  EXPECT_EQ(selected.visibleRows, 25);

  const auto &select = control(ControlRef::labelled("Select"));
  // The Select label carries formatting codes around its text and is compared verbatim.
  EXPECT_EQ(select.label, "\x03(g:8)Select\x03(j:2)\x03(i:MIMG_RIGHTARROW)");
  // The button column starts 4 right of the unselected list, level with its top.
  EXPECT_EQ(select.box.x, unselected.box.x + unselected.box.w + 4);
  EXPECT_EQ(select.box.y, unselected.box.y);
  int y = select.box.y;
  // The five buttons stack down that column, each 4 below the previous one and all as wide as
  // Select.
  for (const char *label : {"Select", "Deselect", "Select All", "Deselect All", "Swap All"}) {
    const auto &button = control(ControlRef::labelled(label));
    EXPECT_EQ(button.box.x, select.box.x) << label;
    EXPECT_EQ(button.box.y, y) << label;
    EXPECT_EQ(button.box.w, select.box.w) << label;
    y += button.box.h + 4;
  }
  // The selected list starts 4 right of the buttons.
  EXPECT_EQ(selected.box.x, select.box.x + select.box.w + 4);
  EXPECT_EQ(selected.box.y, unselected.box.y);

  const auto &cancel = control(ControlRef::labelled("Cancel")),
             &ok = control(ControlRef::labelled("Ok"));
  // Cancel and Ok share a row below the lists. Ok's right edge lines up with the selected list,
  // and the panel is wide enough to hold Ok.
  EXPECT_GT(cancel.box.y, unselected.box.y + unselected.box.h);
  EXPECT_EQ(ok.box.y, cancel.box.y);
  EXPECT_EQ(ok.box.x + ok.box.w, selected.box.x + selected.box.w);
  EXPECT_GE(panel.width(), ok.box.x + ok.box.w);
}

}  // namespace
}  // namespace tessaline

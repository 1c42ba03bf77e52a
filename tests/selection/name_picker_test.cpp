// The single-list picker and the pattern editing of the name picker, with a
// scripted user.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include <host/panels/scripted_user.h>

#include "dialog_fixture.h"
#include "selection/name_picker.h"

namespace tessaline {
namespace {

using host::panels::ControlRef;
using host::panels::ControlType;
using host::panels::UserScript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The dialog's first list box. Row indices follow the `NameList` order, so row 2 of `surfaces` is
// "Metal".
const ControlRef kList = ControlRef::nth(ControlType::ListBox, 0);

class NamePickerTest : public DialogTest {};

struct Case {
  const char *what;
  UserScript user;
  std::string expected;
};

TEST_F(NamePickerTest, TheAnswerEditsThePattern) {
  NameList surfaces({"Glass", "Wood*", "Metal"});
  // Append adds "|" and the picked name to the pattern, Replace sets the pattern to the name, and
  // Cancel or a closed window leave the pattern alone. With no click, Replace empties the pattern
  // while Append still adds the bare "|".
  const Case cases[] = {
      {"Append a picked name", UserScript().click(kList, 0).press("Append"), "metal*|Glass"},
      {"Replace by a picked name", UserScript().click(kList, 0).press("Replace"), "Glass"},
      {"the last click counts", UserScript().click(kList, 0).click(kList, 2).press("Replace"),
       "Metal"},
      {"a name goes in as it is", UserScript().click(kList, 1).press("Append"), "metal*|Wood*"},
      {"Replace without a click", UserScript().press("Replace"), ""},
      {"Append without a click", UserScript().press("Append"), "metal*|"},
      {"Cancel", UserScript().click(kList, 0).press("Cancel"), "metal*"},
      {"the window closed", UserScript().click(kList, 0).closeWindow(), "metal*"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting the classic service per case lets `shown()` and `faults()` see only this case's
    // dialog.
    classic().reset();
    std::string pattern = "metal*";
    NamePicker picker(&surfaces);
    classic().scriptNextOpen(c.user);
    picker.Pick("Pick Surface", pattern);
    EXPECT_EQ(pattern, c.expected);
    // The title is the given prompt, ":" and the pattern as it was before editing.
    EXPECT_EQ(shown().title(), "Pick Surface:metal*");
    EXPECT_THAT(classic().faults(), IsEmpty());
  }
}

// A scene keeps 1022 characters of a pattern: an append that would pass that
// is refused with a message rather than cut at the next load.
TEST_F(NamePickerTest, AnAppendPastWhatAScenesKeepsIsRefused) {
  NameList surfaces({"Glass"});
  // 1016 + "|Glass" (6 characters) = 1022 fits. 1017 + 6 = 1023 is refused, which leaves the
  // pattern as it was and posts exactly one error.
  for (const std::size_t length : {1016u, 1017u}) {
    SCOPED_TRACE(length);
    classic().reset();
    // Messages are cleared per length so that the error count covers only this pick.
    host::Host::instance().messages().clear();
    const std::string before(length, 'a');
    std::string pattern = before;
    classic().scriptNextOpen(UserScript().click(kList, 0).press("Append"));
    NamePicker(&surfaces).Pick("Pick Surface", pattern);
    const auto errors = host::Host::instance().messages().records(host::MessageKind::Error);
    if (length == 1016) {
      EXPECT_EQ(pattern, before + "|Glass");  // 1022 characters
      EXPECT_THAT(errors, IsEmpty());
    } else {
      EXPECT_EQ(pattern, before);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].line1, "tessaline: text too long to be saved");
      EXPECT_EQ(errors[0].line2,
                "\"Filter\" keeps at most 1022 characters when saved; the 1023 entered were "
                "not taken.");
    }
  }
}

TEST_F(NamePickerTest, OpenAnswersTheButtonAndKeepsTheLastName) {
  NameList items({"(none)", "Car", "Carpet"});
  GenericPicker picker(&items);
  // Only the last click counts: row 2 ("Carpet") then row 1 leaves just "Car".
  classic().scriptNextOpen(UserScript().click(kList, 2).click(kList, 1).press("Append"));
  EXPECT_EQ(picker.Open("Pick Item"), GenericPicker::kAppend);
  EXPECT_THAT(picker.selection(), ElementsAre("Car"));
  classic().scriptNextOpen(UserScript().press("Replace"));
  EXPECT_EQ(picker.Open("Pick Item"), GenericPicker::kReplace);
  // A second `Open` with no click leaves an empty selection, so the selection is not carried
  // between opens.
  EXPECT_THAT(picker.selection(), IsEmpty());
}

TEST_F(NamePickerTest, NothingToPickIsSaidAndThePatternStays) {
  NameList none({});
  std::string pattern = "wood*";
  // An empty list and a null list both post the info line and open no panel.
  NamePicker(&none).Pick("Pick Surface", pattern);
  NamePicker(nullptr).Pick("Pick Surface", pattern);
  EXPECT_EQ(pattern, "wood*");
  EXPECT_THAT(infoLines(),
              ElementsAre("There are no items to select.", "There are no items to select."));
  EXPECT_THAT(classic().panels(), IsEmpty());
}

TEST_F(NamePickerTest, TheButtonsLineUpUnderTheList) {
  NameList names({"a", "b"});
  GenericPicker picker(&names);
  picker.Open("Pick Object");
  const auto &panel = shown();
  EXPECT_EQ(panel.openFlags(), 0x45);
  const auto &list = *kList.find(panel);
  EXPECT_EQ(list.areaWidth, 250);
  EXPECT_EQ(list.visibleRows, 20);
  EXPECT_THAT(list.shownRows, ElementsAre("a", "b"));
  const auto &append = *panel.controlLabelled("Append");
  const auto &replace = *panel.controlLabelled("Replace");
  const auto &cancel = *panel.controlLabelled("Cancel");
  // The three buttons share one row below the list. Replace sits 4 right of Append, and Cancel's
  // right edge lines up with the list's right edge.
  EXPECT_GT(append.box.y, list.box.y + list.box.h);
  EXPECT_EQ(replace.box.y, append.box.y);
  EXPECT_EQ(cancel.box.y, append.box.y);
  EXPECT_EQ(replace.box.x, append.box.x + append.box.w + 4);
  EXPECT_EQ(cancel.box.x + cancel.box.w, list.box.x + list.box.w);
}

}  // namespace
}  // namespace tessaline

/*
 * Runs the two-list selection dialog. Open splits the caller's rows into sides_ by their starting
 * side, sorts each side, builds the panel and blocks in it. The panel's list callbacks read
 * sides_, while list clicks and button events mark rows and move them between the sides. When Open
 * returns, entries_ is replaced by the Selected side whatever the result, so callers check the
 * result first. Click history lives in lastIndex_, per side, and in one module-wide lastClick.
 */
#include "selection/selection_list.h"

#include <algorithm>
#include <chrono>

#include "plexa/message.h"

namespace tessaline {
namespace {

constexpr int kGap = 4;
constexpr int kVisibleRows = 25;
constexpr int kModal = PANF_BLOCKING | PANF_FRAME | PANF_NOBUTT;
constexpr const char *kNothingToSelect = "There are no items to select.";
constexpr const char *kHighlight = "\x03(c:Nc_HILIGHT)";

constexpr const char *kSelectLabel = "\x03(g:8)Select\x03(j:2)\x03(i:MIMG_RIGHTARROW)";
constexpr const char *kDeselectLabel = "\x03(i:MIMG_LEFTARROW)\x03(g:2)Deselect";
constexpr const char *kSelectAllLabel = "\x03(g:8)Select All\x03(j:2)\x03(i:MIMG_RIGHTARROW)";
constexpr const char *kDeselectAllLabel = "\x03(i:MIMG_LEFTARROW)\x03(g:2)Deselect All";
constexpr const char *kSwapAllLabel =
    "\x03(i:MIMG_LEFTARROW)\x03(g:2)Swap All\x03(j:2)\x03(i:MIMG_RIGHTARROW)";

using Clock = std::chrono::steady_clock;

// The click before this one, over every selection list of the module, so
// that a second click on the same row soon after is a double click.
struct LastClick {
  LWControlID list = nullptr;
  Clock::time_point time{};
};
// One instance is shared by every SelectionList. It is reset after a double click, so a third
// click starts over.
LastClick lastClick;

void sortSide(SelectionList::Entries &side) {
  // A stable sort, so rows whose names compare equal keep their relative order across moves.
  std::stable_sort(side.begin(), side.end(), [](const EntryReference &a, const EntryReference &b) {
    return a->LessThan(*b);
  });
}

bool isDoubleClick(LWControlID list, bool sameRow, Clock::time_point now) {
  // A click is double only on the same list and the same row (tested by the caller against
  // lastIndex_), and within the interval.
  if (!sameRow || list != lastClick.list) return false;
  const auto interval = std::chrono::milliseconds(plexa::doubleClickMilliseconds());
  return now - lastClick.time < interval;
}

}  // namespace

int SelectionList::Open(const std::string &title) {
  // Checked before split and create, so no panel is made for an empty list.
  if (entries_.empty()) {
    plexa::LWMessage().info(kNothingToSelect);
    return 0;
  }
  split();
  result_ = 0;
  // Clears the last clicked rows so that Shift and double clicks cannot refer to an earlier
  // opening.
  lastIndex_[kUnselected] = lastIndex_[kSelected] = -1;
  if (create(title.c_str())) {
    setCallbacks(this);
    build();
    open(kModal);
  }
  // Runs also on Cancel or when create fails. sides_ then holds the split, so entries_ becomes the
  // rows that started Selected, now sorted.
  entries_ = sides_[kSelected];
  return result_;
}

void SelectionList::split() {
  // Cleared first, since sides_ persists between Open calls.
  for (Entries &side : sides_) side.clear();
  for (const EntryReference &entry : entries_) {
    sides_[entry->selected() ? kSelected : kUnselected].push_back(entry);
  }
  for (Entries &side : sides_) sortSide(side);
}

void SelectionList::build() {
  LWPanControlDesc list{};
  list.width = listWidth_;
  list.visibleRows = kVisibleRows;
  LWControlID unselected = addControl("ListBoxControl", &list, "Unselected", this);
  lists_[kUnselected] = unselected;
  placeButtonColumn(unselected);

  LWControlID selected = addControl("ListBoxControl", &list, "Selected", this);
  lists_[kSelected] = selected;
  // Placed right of the button column, whose buttons share one width, and level with the top of
  // the Unselected list.
  move(selected, right(select_) + kGap, controlGet(unselected, CTL_Y));

  cancel_ = addControl("ButtonControl", nullptr, "Cancel", this);
  ok_ = addControl("ButtonControl", nullptr, "Ok", this);
  const int buttonsTop = controlGet(cancel_, CTL_Y);
  move(ok_, right(cancel_) + kGap, buttonsTop);
  // This second move sets Ok's final place: its right edge meets the Selected list's right edge,
  // on the Cancel button's row.
  move(ok_, right(selected) - controlGet(ok_, CTL_W), buttonsTop);
}

// The five move buttons stand in one column right of the "Unselected"
// list, all as wide as the widest so that the "Selected" list clears them.
void SelectionList::placeButtonColumn(LWControlID list) {
  const char *labels[] = {kSelectLabel, kDeselectLabel, kSelectAllLabel, kDeselectAllLabel,
                          kSwapAllLabel};
  LWControlID *buttons[] = {&select_, &deselect_, &selectAll_, &deselectAll_, &swapAll_};
  const int x = right(list) + kGap;
  int y = controlGet(list, CTL_Y);
  int widest = 0;
  for (int i = 0; i < 5; ++i) {
    LWControlID button = addControl("ButtonControl", nullptr, labels[i], this);
    *buttons[i] = button;
    move(button, x, y);
    // Each button goes below the one before it, with kGap between them.
    y = bottom(button) + kGap;
    widest = std::max(widest, controlGet(button, CTL_W));
  }
  // A second pass once the widest button is known, so the column has a straight right edge.
  for (LWControlID *button : buttons) controlSet(*button, CTL_W, widest);
}

int SelectionList::sideOf(LWControlID list) const {
  // The null check stops a null control from matching lists_ before build has filled it.
  if (list && list == lists_[kUnselected]) return kUnselected;
  if (list && list == lists_[kSelected]) return kSelected;
  return -1;
}

int SelectionList::ListCount(LWControlID list) {
  const int side = sideOf(list);
  return side < 0 ? 0 : static_cast<int>(sides_[side].size());
}

const char *SelectionList::ListName(LWControlID list, int row) {
  const int side = sideOf(list);
  // Unknown lists and rows out of range read as an empty name, so sides_ is never indexed past its
  // end.
  if (side < 0 || row < 0 || row >= static_cast<int>(sides_[side].size())) return "";
  const SelectionEntry &entry = *sides_[side][static_cast<std::size_t>(row)];
  // rowText_ is reused, so the returned pointer is valid only until the next ListName call.
  rowText_ = entry.marked() ? kHighlight : "";
  rowText_ += entry.name();
  return rowText_.c_str();
}

void SelectionList::ControlEvent(LWControlID control) {
  if (const int side = sideOf(control); side >= 0) return clicked(side);
  if (control == select_) return moveMarked(kUnselected);
  if (control == deselect_) return moveMarked(kSelected);
  if (control == selectAll_) return moveAll(kUnselected);
  if (control == deselectAll_) return moveAll(kSelected);
  if (control == swapAll_) return swapAll();
  if (control == ok_ || control == cancel_) {
    // Ok and Cancel both close the panel; only result_ tells them apart. A window closed otherwise
    // keeps the 0 that Open set.
    result_ = control == ok_ ? 1 : 0;
    close();
  }
}

void SelectionList::clicked(int side) {
  LWControlID list = lists_[side];
  // The row the list reports as current after the click; negative when there is none.
  const int row = controlGet(list, CTL_VALUE);
  const int qualifiers = get(PAN_QUALIFIERS);
  // A click outside the rows is ignored and leaves the click history as it was.
  if (row < 0 || row >= static_cast<int>(sides_[side].size())) return;
  const Clock::time_point now = Clock::now();
  // A double click moves every marked row of this side, normally including the clicked row, which
  // the first plain click marked.
  if (isDoubleClick(list, row == lastIndex_[side], now)) {
    moveMarked(side);
    // Both are reset so that a third quick click starts a new pair rather than another double
    // click.
    lastClick = LastClick{};
    lastIndex_[side] = -1;
    return;
  }
  markClick(side, row, qualifiers);
  lastClick = LastClick{list, now};
  lastIndex_[side] = row;
  redraw();
}

void SelectionList::markClick(int side, int row, int qualifiers) {
  Entries &rows = sides_[side];
  if (qualifiers & LWPANQUAL_CTRL) {
    // Ctrl toggles the one row and leaves every other row's mark as it was.
    rows[row]->setMarked(!rows[row]->marked());
    return;
  }
  // The last click may name a row that has moved away since.
  const int last = std::min(lastIndex_[side], static_cast<int>(rows.size()) - 1);
  // The clamp sets the run's start: if row 7 was clicked last and 4 rows remain, the run starts at
  // row 3. With no earlier click, last is -1 and Shift acts as a plain click.
  if ((qualifiers & LWPANQUAL_SHIFT) && last >= 0) {
    for (int i = std::min(last, row); i <= std::max(last, row); ++i) rows[i]->setMarked(true);
    return;
  }
  // A plain click leaves only this row marked.
  for (const EntryReference &entry : rows) entry->setMarked(false);
  rows[row]->setMarked(true);
}

void SelectionList::moveMarked(int from) {
  Entries &source = sides_[from];
  Entries &target = sides_[1 - from];
  // Rows that stay go into a new vector, so the source keeps its sorted order without erasing in
  // place.
  Entries staying;
  for (EntryReference &entry : source) {
    if (entry->marked()) {
      // Moved rows arrive unmarked, so a later move does not carry them back.
      entry->setMarked(false);
      target.push_back(std::move(entry));
    } else {
      staying.push_back(std::move(entry));
    }
  }
  source = std::move(staying);
  // Only the target needs sorting; the source kept its order.
  sortSide(target);
  redrawLists();
}

void SelectionList::moveAll(int from) {
  Entries &source = sides_[from];
  Entries &target = sides_[1 - from];
  // The references are appended and the source is emptied. The target is sorted again because the
  // two sides' rows interleave by name.
  target.insert(target.end(), source.begin(), source.end());
  source.clear();
  sortSide(target);
  redrawLists();
}

void SelectionList::swapAll() {
  // Each side is already sorted, so no sort is needed. Marks carry over with the rows.
  std::swap(sides_[kUnselected], sides_[kSelected]);
  redrawLists();
}

void SelectionList::redrawLists() const {
  redrawControl(lists_[kUnselected]);
  redrawControl(lists_[kSelected]);
}

}  // namespace tessaline

/*
 * Runs a blocking list panel over a name source and reports whether Append, Replace or Cancel
 * closed it, with the last clicked row as the selection. NamePicker turns that into a pattern: the
 * selected names joined by "|", either added after the existing pattern or replacing it.
 */
#include "selection/name_picker.h"

#include "plexa/message.h"
#include "plexa/stored_text.h"

namespace tessaline {
namespace {

constexpr int kGap = 4;
constexpr int kListWidth = 250;
constexpr int kVisibleRows = 20;
constexpr int kModal = PANF_BLOCKING | PANF_FRAME | PANF_NOBUTT;

}  // namespace

int GenericPicker::Open(const std::string &title) {
  // With no source or no rows the panel is never opened and the result is Cancel.
  if (!source_ || source_->count() <= 0) {
    plexa::LWMessage().info("There are no items to select.");
    return kCancel;
  }
  // Reset before each open, so a failed create or closing the panel without a button counts as
  // Cancel.
  result_ = kCancel;
  selection_.clear();
  if (create(title.c_str())) {
    setCallbacks(this);
    build();
    open(kModal);
  }
  return result_;
}

void GenericPicker::build() {
  LWPanControlDesc list{};
  list.width = kListWidth;
  list.visibleRows = kVisibleRows;
  list_ = addControl("ListBoxControl", &list, "", this);
  append_ = addControl("ButtonControl", nullptr, "Append", this);
  replace_ = addControl("ButtonControl", nullptr, "Replace", this);
  cancel_ = addControl("ButtonControl", nullptr, "Cancel", this);
  const int top = controlGet(append_, CTL_Y);
  move(replace_, right(append_) + kGap, top);
  move(cancel_, right(replace_) + kGap, top);
  // Cancel first takes Replace's row, then moves so its right edge lines up with the list's.
  move(cancel_, right(list_) - controlGet(cancel_, CTL_W), top);
}

int GenericPicker::ListCount(LWControlID) {
  return source_ ? source_->count() : 0;
}

const char *GenericPicker::ListName(LWControlID, int row) {
  if (!source_ || row < 0) return "";
  const char *name = source_->name(row);
  return name ? name : "";
}

void GenericPicker::ControlEvent(LWControlID control) {
  if (control == list_) {
    const int row = controlGet(list_, CTL_VALUE);
    // Clicks outside the rows are ignored, keeping the earlier choice.
    if (row < 0 || row >= ListCount(list_)) return;
    // Each click replaces the selection, so at most one name is kept.
    selection_.clear();
    selection_.insert(ListName(list_, row));
    return;
  }
  if (control == append_) {
    result_ = kAppend;
  } else if (control == replace_) {
    result_ = kReplace;
  } else if (control == cancel_) {
    result_ = kCancel;
  } else {
    return;
  }
  close();
}

void NamePicker::Pick(const std::string &title, std::string &pattern) {
  // The title shows the current pattern after a colon.
  const int result = Open(title + ":" + pattern);
  if (result == kCancel) return;
  // Appending "b" to "a*" gives "a*|b"; replacing gives "b".
  std::string picked = result == kAppend ? pattern + "|" : std::string();
  bool first = true;
  for (const std::string &name : selection()) {
    if (!first) picked += "|";
    picked += name;
    first = false;
  }
  // Appending can grow a pattern past what a scene keeps.
  if (plexa::acceptStoredText(picked, "Filter")) pattern = std::move(picked);
}

}  // namespace tessaline

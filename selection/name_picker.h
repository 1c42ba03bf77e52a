#ifndef TESSALINE_SELECTION_NAME_PICKER_H
#define TESSALINE_SELECTION_NAME_PICKER_H

// The dialogs that pick one name from a list.

#include <set>
#include <string>

#include "plexa/panel.h"
#include "plexa/popup.h"

namespace tessaline {

// A single list of names, from a choice-list source the caller supplies,
// from which the user clicks one and then presses Append, Replace or
// Cancel. Main thread only; the dialog is modal.
class GenericPicker : public plexa::LWPanel,
                      public plexa::LWPanelCallbacks,
                      public plexa::LWPanelControlCallBacks {
 public:
  enum Result { kCancel = 0, kReplace = 1, kAppend = 2 };

  // `source` (not owned) must outlive the picker.
  explicit GenericPicker(plexa::PopUpCallback *source) : source_(source) {}

  // Shows the list until the user presses a button or closes the window.
  // Returns the button's Result; kCancel also when there is nothing to show
  // (the user is told so).
  int Open(const std::string &title);
  // The name clicked last; empty when none was.
  const std::set<std::string> &selection() const { return selection_; }

  void ControlEvent(LWControlID control) override;
  int ListCount(LWControlID list) override;
  const char *ListName(LWControlID list, int row) override;

 private:
  void build();

  plexa::PopUpCallback *source_;
  std::set<std::string> selection_;
  int result_ = kCancel;
  LWControlID list_ = nullptr;
  LWControlID append_ = nullptr;
  LWControlID replace_ = nullptr;
  LWControlID cancel_ = nullptr;
};

// A picker that edits a name pattern: the picked name replaces the pattern
// or is added to it as one more alternative.
class NamePicker : public GenericPicker {
 public:
  using GenericPicker::GenericPicker;

  // Opens the picker titled `title`, ":" and the pattern, then changes
  // `pattern` by the answer; Cancel leaves it as it was. A picked name goes
  // in as it is, so its "*" or "[" keep their pattern meaning.
  void Pick(const std::string &title, std::string &pattern);
};

}  // namespace tessaline

#endif

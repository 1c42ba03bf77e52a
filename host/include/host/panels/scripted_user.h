// The user in front of a classic panel, played from a script: which rows
// they click (with Ctrl or Shift held), which buttons they press, what they
// type, and how they close the panel.
#ifndef HOST_PANELS_SCRIPTED_USER_H
#define HOST_PANELS_SCRIPTED_USER_H

#include <optional>
#include <string>
#include <vector>

#include "host/panels/classic_panel.h"

namespace host::panels {

// A control as a user finds it: by its label as shown (rich-text codes
// removed, so "\x03(g:8)Select\x03(j:2)..." is "Select"), or as the n-th
// (from 0) control of a type, for controls without a label.
struct ControlRef {
  std::string label;
  std::optional<ControlType> type;
  int ordinal = 0;

  static ControlRef labelled(std::string label) { return {std::move(label), std::nullopt, 0}; }
  static ControlRef nth(ControlType type, int ordinal) { return {{}, type, ordinal}; }

  ClassicControl *find(const ClassicPanel &panel) const;
  // "\"Ok\"" or "ListBoxControl #1".
  std::string describe() const;
};

struct UserStep {
  enum class Action { ClickRow, Press, Type, Wait, Ok, Cancel, CloseWindow };
  Action action = Action::Ok;
  ControlRef target;
  int row = 0;
  int qualifiers = 0;  // LWPANQUAL_* held during a click
  std::string text;
  int milliseconds = 0;
};

// Steps follow each other at once, as fast as no person clicks: two clicks
// on the same row of the same list are a double click for any double-click
// interval, unless a wait() separates them by more than that interval.
class UserScript {
 public:
  UserScript &click(ControlRef list, int row, int qualifiers = 0);
  UserScript &ctrlClick(ControlRef list, int row) {
    return click(std::move(list), row, LWPANQUAL_CTRL);
  }
  UserScript &shiftClick(ControlRef list, int row) {
    return click(std::move(list), row, LWPANQUAL_SHIFT);
  }
  // Two plain clicks on the row, one right after the other.
  UserScript &doubleClick(const ControlRef &list, int row);
  UserScript &press(std::string buttonLabel);
  UserScript &type(ControlRef field, std::string text);
  // Real time passes (the module measures double clicks with its own clock).
  UserScript &wait(int milliseconds);
  // The host's own buttons and the window's close box.
  UserScript &ok();
  UserScript &cancel();
  UserScript &closeWindow();

  const std::vector<UserStep> &steps() const { return steps_; }

  // Where the user gave the script ("--dialog row 2; ok"); begins the
  // detail of a ScriptFault, so that a report names the script.
  UserScript &setOrigin(std::string origin) {
    origin_ = std::move(origin);
    return *this;
  }
  const std::string &origin() const { return origin_; }

 private:
  UserScript &add(UserStep step);
  std::vector<UserStep> steps_;
  std::string origin_;
};

}  // namespace host::panels

#endif

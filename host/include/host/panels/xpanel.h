// One XPanel as data: what a module described (controls, values, hints,
// callbacks) and what a user does with it (read, set, click, pick, draw).
#ifndef HOST_PANELS_XPANEL_H
#define HOST_PANELS_XPANEL_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <lwsdk/vparm.h>
#include <lwsdk/xpanel.h>

#include "host/panels/hints.h"
#include "host/panels/image.h"
#include "host/panels/values.h"

namespace host::panels {

// The most controls or values a table may list before the host gives up on
// finding its end entry.
inline constexpr std::size_t kMaxTableEntries = 1024;

// One control: from the control table, its value (the data description entry
// with the same id) and what the hints said about it.
struct XControl {
  std::uint32_t id = 0;
  std::string label;  // XPTAG_LABEL replaces the table's
  std::string kind;   // "iBoolean", "vButton", ...

  // The value of the same id, when the data description has one.
  bool hasValue = false;
  std::string valueName;
  std::string dataType;  // as described: "integer", "percent-env", ...
  ValueType valueType = ValueType::Unknown;
  bool envelope = false;  // "-env": the module hands a parameter (isEnvelopeType)

  std::uint32_t group = 0;  // the group holding the control; 0: top level
  bool hasStaticChoices = false;
  std::vector<std::string> staticChoices;  // XPTAG_STRLIST
  LWXPanelPopCntFunc *popCount = nullptr;  // XPTAG_POPFUNCS
  LWXPanelPopNameFunc *popName = nullptr;
  LWXPanelPopCmdFunc *popCommand = nullptr;  // XPTAG_POPCMDFUNC
  LWXPanelBtnClickFunc *button = nullptr;    // XPTAG_BUTNOTIFY
  LWXPanelControlDrawFunc *draw = nullptr;   // XPTAG_DRAWCBFUNC
  std::optional<std::uint32_t> config;       // XPTAG_CTRLCFG
  bool divider = false;                      // XPTAG_DIVIDER

  std::optional<Image> lastDrawing;  // what the last draw() produced
};

// A group of controls or groups (XPTAG_GROUP).
struct XGroup {
  std::uint32_t id = 0;
  std::string label;
  std::uint32_t parent = 0;  // 0: top level
  std::vector<std::uint32_t> members;
};

// A condition on a driving control's value that enables or shows controls.
struct XRule {
  enum class Kind { NonZero, Mask };
  Kind kind = Kind::NonZero;
  std::uint32_t driver = 0;
  std::uint32_t mask = 0;  // Kind::Mask: bit n holds for the value n
  std::vector<std::uint32_t> targets;
  std::string message;  // why the targets are disabled, when known

  bool holdsFor(long long driverValue) const;
};

// A hint whose tag the host does not know, kept as it came.
struct UnknownHint {
  std::uint32_t tag = 0;
  std::vector<LWXPanelHint> arguments;
  std::vector<LWXPanelHint> inlineList;
};

// An entry of the panel's layout: a control or a group, at a nesting depth.
struct LayoutEntry {
  std::uint32_t id = 0;
  bool isGroup = false;
  int depth = 0;
};

// Everything the control table, the data description and the hints decide.
// Hints are applied to a copy that replaces the original only when the whole
// array was good.
struct XPanelDesign {
  std::string title;               // XPTAG_LABEL for id 0; empty: the host's default
  std::vector<XControl> controls;  // in table order
  std::vector<XGroup> groups;      // in the order the hints made them
  std::map<std::uint32_t, std::vector<std::uint32_t>> orders;  // group or 0 -> XPTAG_ORDER
  std::vector<XRule> enableRules;
  std::vector<XRule> visibilityRules;
  std::vector<UnknownHint> unknownHints;
  LWXPanelChangeNotifyFunc *change = nullptr;
  LWXPanelDestroyNotifyFunc *destroyNotify = nullptr;

  XControl *control(std::uint32_t id);
  const XControl *control(std::uint32_t id) const;
  XGroup *group(std::uint32_t id);
  const XGroup *group(std::uint32_t id) const;
  // The group holding a control or group; 0 for the top level.
  std::uint32_t parentOf(std::uint32_t id) const;
};

// The panel's state; XPanelService owns every XPanel and hands the module
// handle() as its LWXPanelID.
//
// The user actions (setValue, click, pickCommand, draw) call into the module
// and throw std::invalid_argument or std::logic_error when the action is not
// one a user could take: an unknown control, a value of the wrong type, a
// disabled or hidden control, an entry past the end of a list.
class XPanel {
 public:
  XPanel(int serial, int kind);

  int serial() const { return serial_; }
  LWXPanelID handle() const;
  int kind() const { return kind_; }  // LWXP_VIEW or LWXP_FORM
  bool destroyed() const { return destroyed_; }

  // --- What the module described ---

  // Reads the control table; false, with a reason, when it is malformed (no
  // end entry within kMaxTableEntries, a null kind, a repeated id).
  bool setControls(const LWXPanelControl *controls, std::string &error);
  // Reads the data description (null: none) and the get and set callbacks;
  // false, with a reason, when it is malformed.
  bool describe(const LWXPanelDataDesc *data, LWXPanelGetFunc *get, LWXPanelSetFunc *set,
                std::string &error);
  // Applies a hint array as a whole, or not at all: false, with a reason
  // (also kept in hintErrors()), when it is malformed. `about` is 0 or the
  // control or group the module named with the array.
  bool applyHints(std::uint32_t about, const LWXPanelHint *hints, std::string &error);

  const XPanelDesign &design() const { return design_; }
  const std::vector<XControl> &controls() const { return design_.controls; }
  const XControl *control(std::uint32_t id) const { return design_.control(id); }
  const std::vector<XGroup> &groups() const { return design_.groups; }
  const XGroup *group(std::uint32_t id) const { return design_.group(id); }
  const std::vector<UnknownHint> &unknownHints() const { return design_.unknownHints; }
  // Every hint array rejected, with its reason, in order.
  const std::vector<std::string> &hintErrors() const { return hintErrors_; }

  // User data by id (0: the panel); null when never set.
  void *userData(std::uint32_t id) const;
  void setUserData(std::uint32_t id, void *data) { userData_[id] = data; }
  void *viewInstance() const { return viewInstance_; }
  void setViewInstance(void *instance) { viewInstance_ = instance; }
  LWXPanelGetFunc *getFunction() const { return get_; }
  LWXPanelSetFunc *setFunction() const { return set_; }

  // --- What a user sees and does ---

  // Controls and groups in the order the panel shows them: the top level and
  // each group by its XPTAG_ORDER; the rest of the top level in table order
  // (a group where its first control is), the rest of a group's members in
  // the order XPTAG_GROUP listed them.
  std::vector<LayoutEntry> layout() const;

  // The value the panel shows for a control: through get with the view
  // instance (view panels) or the stored value (form panels). Empty when the
  // module returns null. Throws std::invalid_argument when `id` has no value
  // or its type is unknown.
  std::optional<Value> value(std::uint32_t id) const;
  // For an envelope control of a view panel: whether the parameter the
  // module hands over is animated; empty when the module hands none.
  // Throws std::invalid_argument for other controls and std::logic_error
  // when what the module handed is no parameter of the scene.
  std::optional<bool> animated(std::uint32_t id) const;
  // The entries a choice or command control lists now: its static list, or
  // its count and name functions called with the control's user data.
  std::vector<std::string> choices(std::uint32_t id) const;
  // Whether the control or group is enabled / shown for the current values:
  // every rule naming it, and its enclosing groups, must hold.
  bool isEnabled(std::uint32_t id) const;
  bool isVisible(std::uint32_t id) const;
  // The message of the first failing enable rule that has one ("" if none).
  std::string disabledReason(std::uint32_t id) const;

  // As the user sets a value: set (or the form's store; for an envelope
  // control, the parameter's value at the current time through the host's
  // parameter functions), then the change notification with
  // LWXPEVENT_VALUE. A choice must be an index of the
  // control's list. Returns set's refresh code (LWXPRC_NONE for forms).
  int setValue(std::uint32_t id, const Value &value);
  // As the user clicks a button: its button function, then the change
  // notification with LWXPEVENT_HIT.
  void click(std::uint32_t id);
  // As the user opens a command menu and picks entry `index`: the list is
  // read, then the command function runs and the change notification with
  // LWXPEVENT_HIT follows.
  void pickCommand(std::uint32_t id, int index);
  // Asks the control's draw function to draw into a `width` by `height`
  // image filled with the panel background; keeps it as lastDrawing.
  Image draw(std::uint32_t id, int width, int height);

  // viewRefresh calls so far.
  int refreshes() const { return refreshes_; }
  void countRefresh() { ++refreshes_; }

  // Form panels: the value formSet stored or the user set, in the form a
  // module reads it (int *, double *, char *, double[3]); null when none.
  void storeFormValue(std::uint32_t id, const void *value);
  void *formValue(std::uint32_t id);

  // Marks the panel destroyed and calls its destroy notification (with the
  // view instance), at most once over the panel's life. False when it was
  // destroyed already.
  bool destroy();

 private:
  const XControl &requireControl(std::uint32_t id) const;
  void requireUsable(const XControl &control) const;
  long long driverValue(std::uint32_t driver) const;
  bool rulesHold(const std::vector<XRule> &rules, std::uint32_t id) const;
  void notifyChange(const XControl &control, int event) const;
  LWVParmID parameterOf(const XControl &control) const;
  int storeValue(const XControl &control, const Value &value);
  void appendLayout(std::uint32_t parent, int depth, std::vector<LayoutEntry> &out) const;
  std::vector<std::uint32_t> defaultOrder(std::uint32_t parent) const;

  int serial_;
  int kind_;
  bool destroyed_ = false;
  XPanelDesign design_;
  std::vector<std::string> hintErrors_;
  std::map<std::uint32_t, void *> userData_;
  std::map<std::uint32_t, Value> formValues_;
  void *viewInstance_ = nullptr;
  LWXPanelGetFunc *get_ = nullptr;
  LWXPanelSetFunc *set_ = nullptr;
  int refreshes_ = 0;
};

}  // namespace host::panels

#endif

/*
 * Models an xpanel on the host side. The control table, data description and hints a module
 * supplies build an XPanelDesign, which XPanel uses to lay out controls, read and write values and
 * evaluate enable and visibility rules. It also passes clicks, command picks and drawing to the
 * module's callbacks. Values come from the panel's own store for form panels, from the
 * application's parameter functions for envelope controls, or else from the module's get and set
 * callbacks. Each user action passes requireUsable and then calls the module's change callback.
 */
#include "host/panels/xpanel.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <lwsdk/interface.h>

#include "host/globals.h"
#include "host/panels/palette.h"
#include "xpanel_draw.h"
#include "xpanel_hints.h"

namespace host::panels {
namespace {

// A choice list longer than this is a module fault, not a menu.
constexpr int kMaxChoices = 100000;
// Groups nest a few levels deep; a longer chain means a broken design.
constexpr int kMaxNesting = 64;

bool isChoiceKind(const std::string &kind) {
  // Controls of these kinds hold an integer that is an entry index, which setValue checks against
  // choices().
  return kind == "iPopChoice" || kind == "iChoice" || kind == "iChoiceV";
}

std::string describeControl(const XControl &control) {
  return "control " + hexWord(control.id) + " \"" + control.label + "\"";
}

// The application's own parameter functions and time, as any caller finds them.
const LWVParmFuncs &parameterFunctions() {
  auto *functions =
      static_cast<const LWVParmFuncs *>(globalLookup(LWVPARMFUNCS_GLOBAL, LWGLOBAL_TRANSIENT));
  // A missing global is a host setup fault, so it throws logic_error, not invalid_argument.
  if (!functions) throw std::logic_error("the host offers no parameter functions");
  return *functions;
}

double currentTime() {
  auto *state = static_cast<const LWInterfaceInfo *>(
      globalLookup(LWINTERFACEINFO_GLOBAL, LWGLOBAL_TRANSIENT));
  // Without interface info, values are read at time 0.
  return state ? state->curTime : 0.0;
}

// A parameter's values as the control's base type shows them.
Value parameterValue(ValueType type, const double values[3]) {
  if (type == ValueType::Color) return Color{values[0], values[1], values[2]};
  // An integer is truncated from the parameter's first value, so 2.9 gives 2.
  if (type == ValueType::Integer) return static_cast<int>(values[0]);
  return values[0];
}

}  // namespace

bool XRule::holdsFor(long long driverValue) const {
  if (kind == Kind::NonZero) return driverValue != 0;
  // A mask rule holds when bit v of the mask is set: mask 0b101 holds for 0 and 2, and any v
  // outside 0 to 31 never holds.
  return driverValue >= 0 && driverValue < 32 && ((mask >> driverValue) & 1u);
}

XControl *XPanelDesign::control(std::uint32_t id) {
  auto found = std::find_if(controls.begin(), controls.end(),
                            [id](const XControl &control) { return control.id == id; });
  // The pointer goes into controls, so it is invalid once setControls or describe replaces that
  // vector.
  return found == controls.end() ? nullptr : &*found;
}

const XControl *XPanelDesign::control(std::uint32_t id) const {
  // Shares the lookup with the non-const overload, which changes nothing.
  return const_cast<XPanelDesign *>(this)->control(id);
}

XGroup *XPanelDesign::group(std::uint32_t id) {
  auto found = std::find_if(groups.begin(), groups.end(),
                            [id](const XGroup &group) { return group.id == id; });
  return found == groups.end() ? nullptr : &*found;
}

const XGroup *XPanelDesign::group(std::uint32_t id) const {
  return const_cast<XPanelDesign *>(this)->group(id);
}

std::uint32_t XPanelDesign::parentOf(std::uint32_t id) const {
  if (const XControl *found = control(id)) return found->group;
  if (const XGroup *found = group(id)) return found->parent;
  // An id the design does not know gives 0, which the walks below treat as the top level.
  return 0;
}

XPanel::XPanel(int serial, int kind) : serial_(serial), kind_(kind) {}

LWXPanelID XPanel::handle() const {
  // The handle is the serial cast to a pointer and is never dereferenced; XPanelService maps it
  // back.
  return reinterpret_cast<LWXPanelID>(static_cast<std::uintptr_t>(serial_));
}

bool XPanel::setControls(const LWXPanelControl *controls, std::string &error) {
  if (!controls) {
    error = "the control table is null";
    return false;
  }
  std::vector<XControl> read;
  for (std::size_t i = 0;; ++i) {
    // Reads until an entry with cid 0. A missing kind, a repeated id, or no end within
    // kMaxTableEntries fails and leaves the old controls in place.
    if (i == kMaxTableEntries) {
      error = "the control table has no end entry within " + std::to_string(kMaxTableEntries);
      return false;
    }
    const LWXPanelControl &entry = controls[i];
    if (entry.cid == 0) break;
    if (!entry.ctrlclass) {
      error = "control " + hexWord(entry.cid) + " has no kind";
      return false;
    }
    bool repeated = std::any_of(read.begin(), read.end(),
                                [&](const XControl &control) { return control.id == entry.cid; });
    if (repeated) {
      error = "control " + hexWord(entry.cid) + " is listed twice";
      return false;
    }
    XControl control;
    control.id = entry.cid;
    control.label = entry.label ? entry.label : "";
    control.kind = entry.ctrlclass;
    read.push_back(std::move(control));
  }
  // The design is replaced only after the whole table checks out.
  design_.controls = std::move(read);
  return true;
}

bool XPanel::describe(const LWXPanelDataDesc *data, LWXPanelGetFunc *get, LWXPanelSetFunc *set,
                      std::string &error) {
  // Works on a copy, so a failed description leaves both the controls and the get and set
  // callbacks unchanged. A null data pointer is accepted, and it still stores get and set.
  std::vector<XControl> described = design_.controls;
  for (std::size_t i = 0; data; ++i) {
    if (i == kMaxTableEntries) {
      error = "the data description has no end entry within " + std::to_string(kMaxTableEntries);
      return false;
    }
    const LWXPanelDataDesc &entry = data[i];
    if (entry.vid == 0) break;
    if (!entry.datatype) {
      error = "value " + hexWord(entry.vid) + " has no type";
      return false;
    }
    auto control = std::find_if(described.begin(), described.end(),
                                [&](const XControl &c) { return c.id == entry.vid; });
    if (control == described.end()) continue;  // a value no control shows
    control->hasValue = true;
    control->valueName = entry.name ? entry.name : "";
    control->dataType = entry.datatype;
    control->valueType = valueTypeOf(entry.datatype);
    control->envelope = isEnvelopeType(entry.datatype);
  }
  design_.controls = std::move(described);
  get_ = get;
  set_ = set;
  return true;
}

bool XPanel::applyHints(std::uint32_t about, const LWXPanelHint *hints, std::string &error) {
  if (applyHintArray(design_, about, hints, error)) return true;
  // Errors are also kept in hintErrors_, so they outlive the returned error text.
  hintErrors_.push_back(error);
  return false;
}

void *XPanel::userData(std::uint32_t id) const {
  auto found = userData_.find(id);
  return found == userData_.end() ? nullptr : found->second;
}

std::vector<std::uint32_t> XPanel::defaultOrder(std::uint32_t parent) const {
  // A nonzero parent must name a group in the design, since the lookup result is dereferenced.
  if (parent) return design_.group(parent)->members;
  // The top level: controls in table order, each group where its first
  // control (at any depth) is.
  std::vector<std::uint32_t> order;
  std::set<std::uint32_t> placed;
  for (const XControl &control : design_.controls) {
    std::uint32_t top = control.id;
    // Climbs to the top-level ancestor, stopping after kMaxNesting steps so a cycle of parents
    // cannot loop forever.
    for (int depth = 0; design_.parentOf(top) && depth < kMaxNesting; ++depth) {
      top = design_.parentOf(top);
    }
    // insert().second is true only the first time, so each group appears once, where its first
    // control is. Controls A at top level and B and C in group G give A, G.
    if (placed.insert(top).second) order.push_back(top);
  }
  for (const XGroup &group : design_.groups) {  // groups without controls
    if (!group.parent && placed.insert(group.id).second) order.push_back(group.id);
  }
  return order;
}

void XPanel::appendLayout(std::uint32_t parent, int depth, std::vector<LayoutEntry> &out) const {
  // Stops recursion through cyclic or overly deep groups.
  if (depth > kMaxNesting) return;
  std::vector<std::uint32_t> order;
  auto explicitOrder = design_.orders.find(parent);
  if (explicitOrder != design_.orders.end()) order = explicitOrder->second;
  for (std::uint32_t id : defaultOrder(parent)) {
    // Listed ids come first and unlisted ones follow in default order: an explicit {C} over a
    // default {A, B, C} gives C, A, B.
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  }
  for (std::uint32_t id : order) {
    bool isGroup = design_.group(id) != nullptr;
    out.push_back({id, isGroup, depth});
    // Each group is followed by its members one level deeper, so the layout is a depth-first
    // listing.
    if (isGroup) appendLayout(id, depth + 1, out);
  }
}

std::vector<LayoutEntry> XPanel::layout() const {
  std::vector<LayoutEntry> entries;
  // Parent 0 stands for the top level.
  appendLayout(0, 0, entries);
  return entries;
}

const XControl &XPanel::requireControl(std::uint32_t id) const {
  const XControl *found = design_.control(id);
  if (!found) throw std::invalid_argument("the panel has no control " + hexWord(id));
  return *found;
}

std::optional<Value> XPanel::value(std::uint32_t id) const {
  const XControl &control = requireControl(id);
  if (!control.hasValue) {
    throw std::invalid_argument(describeControl(control) + " has no value");
  }
  if (control.valueType == ValueType::Unknown) {
    throw std::invalid_argument(describeControl(control) + " has the type \"" + control.dataType +
                                "\" that the host cannot read");
  }
  // Form panels keep values on the host; nullopt means none has been stored yet.
  if (kind_ == LWXP_FORM) {
    auto stored = formValues_.find(id);
    if (stored == formValues_.end()) return std::nullopt;
    return stored->second;
  }
  // Without a get callback, the panel has no value to show.
  if (!get_) return std::nullopt;
  if (control.envelope) {
    const LWVParmID parameter = parameterOf(control);
    if (!parameter) return std::nullopt;
    double values[3] = {0.0, 0.0, 0.0};
    // An envelope's value is the parameter's value at the application's current time.
    parameterFunctions().getVal(parameter, currentTime(), values);
    return parameterValue(control.valueType, values);
  }
  // readValue turns a null pointer from get into nullopt.
  return readValue(control.valueType, get_(viewInstance_, id));
}

std::optional<bool> XPanel::animated(std::uint32_t id) const {
  const XControl &control = requireControl(id);
  // Only envelope controls on panels that are not forms refer to a parameter.
  if (!control.envelope || kind_ == LWXP_FORM) {
    throw std::invalid_argument(describeControl(control) + " edits no parameter");
  }
  const LWVParmID parameter = get_ ? parameterOf(control) : nullptr;
  if (!parameter) return std::nullopt;
  return parameterFunctions().isAnimated(parameter) != 0;
}

// What the module's get hands for an envelope control: the parameter, or
// null while the control shows no value. Anything else would be read as a
// parameter by the application, so it is refused here.
LWVParmID XPanel::parameterOf(const XControl &control) const {
  // For envelope controls, get returns the parameter itself rather than a pointer to a value.
  const auto parameter = static_cast<LWVParmID>(get_(viewInstance_, control.id));
  if (!parameter) return nullptr;
  const int type = parameterFunctions().type(parameter);
  const int wanted = control.valueType == ValueType::Color ? 3 : 1;
  // A colour parameter must have 3 values and any other 1; type 0 is refused as well.
  if (type == 0 || LWVP_DIMENSION(type) != wanted) {
    throw std::logic_error(describeControl(control) + " of type \"" + control.dataType +
                           "\" was handed something that is not a parameter of " +
                           std::to_string(wanted) + (wanted == 1 ? " value" : " values"));
  }
  return parameter;
}

std::vector<std::string> XPanel::choices(std::uint32_t id) const {
  const XControl &control = requireControl(id);
  // Static choices from hints take precedence over the count and name callbacks.
  if (control.hasStaticChoices) return control.staticChoices;
  std::vector<std::string> names;
  if (!control.popCount || !control.popName) return names;
  void *source = userData(id);
  // A negative count gives 0 and a huge one is capped at kMaxChoices.
  int count = std::clamp(control.popCount(source), 0, kMaxChoices);
  for (int i = 0; i < count; ++i) {
    const char *name = control.popName(source, i);
    // A null name becomes an empty string, so indices still line up with entries.
    names.emplace_back(name ? name : "");
  }
  return names;
}

long long XPanel::driverValue(std::uint32_t driver) const {
  const XControl *control = design_.control(driver);
  // A driver with no readable value counts as 0, which fails NonZero rules and holds only for
  // masks with bit 0 set.
  if (!control || !control->hasValue || control->valueType == ValueType::Unknown) return 0;
  std::optional<Value> current = value(driver);
  if (!current) return 0;
  if (auto *integer = std::get_if<int>(&*current)) return *integer;
  // Doubles truncate toward zero, so 0.9 counts as 0.
  if (auto *real = std::get_if<double>(&*current)) return static_cast<long long>(*real);
  // A non-empty string counts as 1 and any colour as 1.
  if (auto *text = std::get_if<std::string>(&*current)) return text->empty() ? 0 : 1;
  return 1;
}

bool XPanel::rulesHold(const std::vector<XRule> &rules, std::uint32_t id) const {
  int depth = 0;
  // Checks the id and each ancestor: a failing rule that names a group also hides or disables
  // everything inside it.
  for (std::uint32_t at = id; at && depth <= kMaxNesting; at = design_.parentOf(at), ++depth) {
    for (const XRule &rule : rules) {
      bool names = std::find(rule.targets.begin(), rule.targets.end(), at) != rule.targets.end();
      // Each check reads the driver's value again, which may call the module's get.
      if (names && !rule.holdsFor(driverValue(rule.driver))) return false;
    }
  }
  return true;
}

bool XPanel::isEnabled(std::uint32_t id) const {
  return rulesHold(design_.enableRules, id);
}

bool XPanel::isVisible(std::uint32_t id) const {
  return rulesHold(design_.visibilityRules, id);
}

std::string XPanel::disabledReason(std::uint32_t id) const {
  int depth = 0;
  for (std::uint32_t at = id; at && depth <= kMaxNesting; at = design_.parentOf(at), ++depth) {
    for (const XRule &rule : design_.enableRules) {
      bool names = std::find(rule.targets.begin(), rule.targets.end(), at) != rule.targets.end();
      // Only rules with a message give a reason, so a disabled control can have an empty one.
      if (names && !rule.message.empty() && !rule.holdsFor(driverValue(rule.driver))) {
        return rule.message;
      }
    }
  }
  return "";
}

void XPanel::requireUsable(const XControl &control) const {
  // A destroyed panel fails first, then a hidden control, then a disabled one.
  if (destroyed_) throw std::logic_error("the panel was destroyed");
  if (!isVisible(control.id)) throw std::logic_error(describeControl(control) + " is hidden");
  if (!isEnabled(control.id)) {
    std::string reason = disabledReason(control.id);
    throw std::logic_error(describeControl(control) + " is disabled" +
                           (reason.empty() ? "" : ": " + reason));
  }
}

void XPanel::notifyChange(const XControl &control, int event) const {
  if (design_.change)
    design_.change(handle(), control.id, control.hasValue ? control.id : 0, event);
}

int XPanel::storeValue(const XControl &control, const Value &value) {
  // ValueArgument throws on a type mismatch before anything is stored.
  ValueArgument argument(control.valueType, value);
  if (kind_ == LWXP_FORM) {
    // Form values stay on the host; no module callback runs.
    storeFormValue(control.id, argument.pointer());
    return LWXPRC_NONE;
  }
  if (control.envelope) {
    const LWVParmID parameter = get_ ? parameterOf(control) : nullptr;
    if (!parameter) {
      throw std::invalid_argument(describeControl(control) + " shows no value to set");
    }
    double values[3] = {0.0, 0.0, 0.0};
    // Floats are read through the argument so that an int given for a float arrives widened;
    // Integer is sure to hold an int after the ValueArgument check.
    if (control.valueType == ValueType::Color) {
      const Color &color = std::get<Color>(value);
      std::copy(color.begin(), color.end(), values);
    } else if (control.valueType == ValueType::Integer) {
      values[0] = std::get<int>(value);
    } else {
      values[0] = *static_cast<const double *>(argument.pointer());
    }
    parameterFunctions().setVal(parameter, currentTime(), values);
    return LWXPRC_NONE;
  }
  // The set callback's result is returned; without set the value is dropped and LWXPRC_NONE
  // returned.
  return set_ ? set_(viewInstance_, control.id, argument.pointer()) : LWXPRC_NONE;
}

int XPanel::setValue(std::uint32_t id, const Value &value) {
  // A copy: the module may rebuild its panel while it handles the value.
  XControl control = requireControl(id);
  if (!control.hasValue) throw std::invalid_argument(describeControl(control) + " has no value");
  requireUsable(control);
  if (isChoiceKind(control.kind)) {
    const int *index = std::get_if<int>(&value);
    int count = static_cast<int>(choices(id).size());
    // Only int values are range-checked here, since ValueArgument rejects other types; with 3
    // entries, 0 to 2 are accepted.
    if (index && (*index < 0 || *index >= count)) {
      throw std::invalid_argument(describeControl(control) + " has no entry " +
                                  std::to_string(*index) + " (" + std::to_string(count) +
                                  " entries)");
    }
  }
  int result = storeValue(control, value);
  // The change callback runs whatever result storeValue returned.
  notifyChange(control, LWXPEVENT_VALUE);
  return result;
}

void XPanel::click(std::uint32_t id) {
  XControl control = requireControl(id);
  // A control counts as a button if its kind is vButton or it has a button callback.
  if (control.kind != "vButton" && !control.button) {
    throw std::invalid_argument(describeControl(control) + " is no button");
  }
  requireUsable(control);
  if (control.button) control.button(handle(), static_cast<int>(control.id));
  notifyChange(control, LWXPEVENT_HIT);
}

void XPanel::pickCommand(std::uint32_t id, int index) {
  XControl control = requireControl(id);
  requireUsable(control);
  int count = static_cast<int>(choices(id).size());
  // With 3 entries, valid indices are 0 to 2.
  if (index < 0 || index >= count) {
    throw std::invalid_argument(describeControl(control) + " has no entry " +
                                std::to_string(index) + " (" + std::to_string(count) + " entries)");
  }
  if (control.popCommand) control.popCommand(handle(), static_cast<int>(control.id), index);
  notifyChange(control, LWXPEVENT_HIT);
}

Image XPanel::draw(std::uint32_t id, int width, int height) {
  const XControl &control = requireControl(id);
  if (!control.draw) throw std::invalid_argument(describeControl(control) + " draws nothing");
  LWXPanelControlDrawFunc *function = control.draw;
  // The module draws onto a canvas already filled with the panel background; Image turns negative
  // sizes into 0.
  Image image(width, height, kPanelBackground);
  XPDrawArea area{&image};
  function(handle(), id, area.handle(), width, height);
  // Looked up again after the callback: if the control has gone, no drawing is kept.
  if (XControl *kept = design_.control(id)) kept->lastDrawing = image;
  return image;
}

void XPanel::storeFormValue(std::uint32_t id, const void *value) {
  const XControl *control = design_.control(id);
  // Unknown ids, controls without a readable value and null pointers are ignored.
  if (!control || !control->hasValue || control->valueType == ValueType::Unknown || !value) return;
  // The value is copied, so the module's buffer need not outlive the call.
  formValues_[id] = copyValue(control->valueType, value);
}

void *XPanel::formValue(std::uint32_t id) {
  auto stored = formValues_.find(id);
  if (stored == formValues_.end()) return nullptr;
  Value &value = stored->second;
  // Points into the stored value, valid until that id's value is stored again.
  if (auto *integer = std::get_if<int>(&value)) return integer;
  if (auto *real = std::get_if<double>(&value)) return real;
  if (auto *text = std::get_if<std::string>(&value)) return text->data();
  return std::get<Color>(value).data();
}

bool XPanel::destroy() {
  // A second call returns false and does not call destroyNotify again.
  if (destroyed_) return false;
  destroyed_ = true;
  if (design_.destroyNotify) design_.destroyNotify(viewInstance_);
  return true;
}

}  // namespace host::panels

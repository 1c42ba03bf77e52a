/*
 * Backs the XPanel function table given to modules with one process-wide XPanelService. Each table
 * entry forwards to the singleton. The service owns every panel it creates, keeps destroyed ones,
 * and identifies them by a serial number carried as the handle. Each call resolves its handle
 * through live(), which logs an UnknownPanel event for a bad or destroyed handle and makes the
 * call a no-op, and each outcome is recorded as an XPanelEvent. post plays back queued FormAnswers
 * one per call, or calls the unanswered_ hook when none is queued.
 */
#include "host/panels/xpanel_service.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "host/panels/typed_values.h"
#include "xpanel_draw.h"

namespace host::panels {
namespace {

XPanelService &service() {
  return XPanelService::instance();
}

LWXPanelID create(int kind, const LWXPanelControl *controls) {
  return service().create(kind, controls);
}
void destroy(LWXPanelID panel) {
  service().destroy(panel);
}
void describe(LWXPanelID panel, const LWXPanelDataDesc *data, LWXPanelGetFunc *get,
              LWXPanelSetFunc *set) {
  service().describe(panel, data, get, set);
}
void hint(LWXPanelID panel, std::uint32_t id, const LWXPanelHint *hints) {
  service().hint(panel, id, hints);
}
void *getData(LWXPanelID panel, std::uint32_t id) {
  return service().getData(panel, id);
}
void setData(LWXPanelID panel, std::uint32_t id, void *data) {
  service().setData(panel, id, data);
}
void viewInst(LWXPanelID panel, void *instance) {
  service().viewInstance(panel, instance);
}
void viewRefresh(LWXPanelID panel) {
  service().viewRefresh(panel);
}
void formSet(LWXPanelID panel, std::uint32_t id, const void *value) {
  service().formSet(panel, id, value);
}
void *formGet(LWXPanelID panel, std::uint32_t id) {
  return service().formGet(panel, id);
}
int post(LWXPanelID panel) {
  return service().post(panel);
}

// The value placed in the version slot of the function table below.
constexpr int kXPanelVersion = 1;

// A positional initialiser in LWXPanelFuncs member order. The drawing slot starts null and is
// filled by table().
LWXPanelFuncs xpanelTable = {
    kXPanelVersion, nullptr,  create,      destroy, describe, hint, getData,
    setData,        viewInst, viewRefresh, formSet, formGet,  post,
};

// The handle is the panel's serial cast to a pointer. Values outside 1 to 0x7FFFFFFE map to 0, so
// the narrowing to int cannot wrap.
int serialOf(LWXPanelID panel) {
  auto serial = reinterpret_cast<std::uintptr_t>(panel);
  return serial > 0 && serial < 0x7FFFFFFF ? static_cast<int>(serial) : 0;
}

}  // namespace

const char *toString(XPanelEventKind kind) {
  switch (kind) {
    case XPanelEventKind::Created:
      return "created";
    case XPanelEventKind::CreateFailed:
      return "create failed";
    case XPanelEventKind::Described:
      return "described";
    case XPanelEventKind::Hinted:
      return "hinted";
    case XPanelEventKind::HintRejected:
      return "hint rejected";
    case XPanelEventKind::Refreshed:
      return "refreshed";
    case XPanelEventKind::Posted:
      return "posted";
    case XPanelEventKind::AnswerFailed:
      return "answer failed";
    case XPanelEventKind::Destroyed:
      return "destroyed";
    case XPanelEventKind::UnknownPanel:
      return "unknown panel";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

// Prints, for example, "posted #3: confirmed"; panel 0 and an empty detail are left out.
std::ostream &operator<<(std::ostream &out, const XPanelEvent &event) {
  out << toString(event.kind);
  if (event.panel) out << " #" << event.panel;
  if (!event.detail.empty()) out << ": " << event.detail;
  return out;
}

XPanelService &XPanelService::instance() {
  static XPanelService theService;
  return theService;
}

LWXPanelFuncs *XPanelService::table() {
  // Fills the drawing slot on each call; callers always get the same static table.
  xpanelTable.drawf = xpanelDrawFunctions();
  return &xpanelTable;
}

void XPanelService::log(XPanelEventKind kind, int panel, std::string detail) {
  events_.push_back({kind, panel, std::move(detail)});
}

// A linear search that also finds destroyed panels, since they stay in panels_. panel() throws on
// a miss, and live() also rejects destroyed panels.
XPanel *XPanelService::find(LWXPanelID panel) const {
  int serial = serialOf(panel);
  for (const auto &made : panels_) {
    if (made->serial() == serial) return made.get();
  }
  return nullptr;
}

XPanel &XPanelService::panel(LWXPanelID panel) const {
  XPanel *found = find(panel);
  if (!found) {
    throw std::invalid_argument("no panel " + hexWord(reinterpret_cast<std::uintptr_t>(panel)));
  }
  return *found;
}

XPanel *XPanelService::live(LWXPanelID panel, const char *call) {
  XPanel *found = find(panel);
  if (found && !found->destroyed()) return found;
  // The detail reads, for example, "hint on a destroyed panel", or the call name followed by the
  // handle in hex.
  log(XPanelEventKind::UnknownPanel, found ? found->serial() : 0,
      std::string(call) + (found ? " on a destroyed panel"
                                 : " on " + hexWord(reinterpret_cast<std::uintptr_t>(panel))));
  return nullptr;
}

std::vector<XPanel *> XPanelService::panels() const {
  std::vector<XPanel *> all;
  for (const auto &made : panels_) all.push_back(made.get());
  return all;
}

std::vector<XPanel *> XPanelService::livePanels() const {
  std::vector<XPanel *> alive;
  for (const auto &made : panels_) {
    if (!made->destroyed()) alive.push_back(made.get());
  }
  return alive;
}

int XPanelService::count(XPanelEventKind kind) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [kind](const XPanelEvent &e) { return e.kind == kind; }));
}

LWXPanelID XPanelService::create(int kind, const LWXPanelControl *controls) {
  if (kind != LWXP_VIEW && kind != LWXP_FORM) {
    log(XPanelEventKind::CreateFailed, 0, "unknown panel kind " + std::to_string(kind));
    return nullptr;
  }
  // The next serial is used here but advanced only on success, so a failed creation leaves the
  // number for the next panel.
  auto made = std::make_unique<XPanel>(nextSerial_, kind);
  std::string error;
  if (!made->setControls(controls, error)) {
    log(XPanelEventKind::CreateFailed, 0, error);
    return nullptr;
  }
  ++nextSerial_;
  log(XPanelEventKind::Created, made->serial(),
      std::string(kind == LWXP_VIEW ? "view, " : "form, ") +
          std::to_string(made->controls().size()) + " controls");
  panels_.push_back(std::move(made));
  return panels_.back()->handle();
}

void XPanelService::destroy(LWXPanelID panel) {
  XPanel *found = live(panel, "destroy");
  if (!found) return;
  // Logged first: the notification may make or destroy other panels.
  log(XPanelEventKind::Destroyed, found->serial());
  // The panel stays in panels_ marked destroyed, so later calls with its handle are reported as
  // made on a destroyed panel.
  found->destroy();
}

void XPanelService::describe(LWXPanelID panel, const LWXPanelDataDesc *data, LWXPanelGetFunc *get,
                             LWXPanelSetFunc *set) {
  XPanel *found = live(panel, "describe");
  if (!found) return;
  std::string error;
  if (found->describe(data, get, set, error)) {
    log(XPanelEventKind::Described, found->serial());
  } else {
    // A rejected data description is logged under HintRejected, with a "description: " prefix to
    // tell it apart from hint faults.
    log(XPanelEventKind::HintRejected, found->serial(), "description: " + error);
  }
}

void XPanelService::hint(LWXPanelID panel, std::uint32_t id, const LWXPanelHint *hints) {
  XPanel *found = live(panel, "hint");
  if (!found) return;
  std::string error;
  if (found->applyHints(id, hints, error)) {
    log(XPanelEventKind::Hinted, found->serial());
  } else {
    log(XPanelEventKind::HintRejected, found->serial(), error);
  }
}

void *XPanelService::getData(LWXPanelID panel, std::uint32_t id) {
  XPanel *found = live(panel, "getData");
  return found ? found->userData(id) : nullptr;
}

void XPanelService::setData(LWXPanelID panel, std::uint32_t id, void *data) {
  if (XPanel *found = live(panel, "setData")) found->setUserData(id, data);
}

void XPanelService::viewInstance(LWXPanelID panel, void *instance) {
  if (XPanel *found = live(panel, "viewInst")) found->setViewInstance(instance);
}

void XPanelService::viewRefresh(LWXPanelID panel) {
  XPanel *found = live(panel, "viewRefresh");
  if (!found) return;
  found->countRefresh();
  log(XPanelEventKind::Refreshed, found->serial());
}

void XPanelService::formSet(LWXPanelID panel, std::uint32_t id, const void *value) {
  if (XPanel *found = live(panel, "formSet")) found->storeFormValue(id, value);
}

void *XPanelService::formGet(LWXPanelID panel, std::uint32_t id) {
  XPanel *found = live(panel, "formGet");
  return found ? found->formValue(id) : nullptr;
}

int XPanelService::post(LWXPanelID panel) {
  XPanel *found = live(panel, "post");
  if (!found) return 0;
  // A view panel is shown modally too: the user's values reach the
  // module's set callback as they do on any view panel.
  bool confirmed = false;
  // Each post consumes one queued answer. Direct values are set first, then typed texts are parsed
  // against the panel in its current state and set.
  if (!formAnswers_.empty()) {
    FormAnswer answer = std::move(formAnswers_.front());
    formAnswers_.pop_front();
    try {
      for (const auto &[id, value] : answer.values) found->setValue(id, value);
      for (const auto &[id, text] : answer.typed) {
        found->setValue(id, parseTypedValue(*found, id, text));
      }
      // Reached only if every value applied. On an exception `confirmed` stays false, while values
      // set before the throw remain on the panel.
      confirmed = answer.confirm;
    } catch (const std::exception &e) {
      // Never into the module's frames: the user cancels instead.
      log(XPanelEventKind::AnswerFailed, found->serial(),
          answer.origin.empty() ? e.what() : answer.origin + ": " + e.what());
    }
  } else if (unanswered_) {
    // The hook cannot confirm: without a queued answer, post always returns 0.
    unanswered_(*found);
  }
  log(XPanelEventKind::Posted, found->serial(), confirmed ? "confirmed" : "cancelled");
  return confirmed ? 1 : 0;
}

// nextSerial_ and unanswered_ are kept, so handles made after a reset do not repeat earlier ones.
void XPanelService::reset() {
  panels_.clear();
  events_.clear();
  formAnswers_.clear();
}

}  // namespace host::panels

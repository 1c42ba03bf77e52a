// "LWXPanel": the host's XPanel service. Keeps every panel a module makes as
// an XPanel that a test (or the command line) reads and drives.
#ifndef HOST_PANELS_XPANEL_SERVICE_H
#define HOST_PANELS_XPANEL_SERVICE_H

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <lwsdk/xpanel.h>

#include "host/panels/xpanel.h"

namespace host::panels {

// What the module asked of the service.
enum class XPanelEventKind {
  Created,       // detail: "view" or "form" and the number of controls
  CreateFailed,  // detail: why
  Described,
  Hinted,
  HintRejected,  // detail: the fault
  Refreshed,
  Posted,        // detail: "confirmed" or "cancelled"
  AnswerFailed,  // a FormAnswer the form could not take; detail: why
  Destroyed,
  UnknownPanel  // a call named a panel that does not exist (any more); detail: the call
};

const char *toString(XPanelEventKind kind);

struct XPanelEvent {
  XPanelEventKind kind = XPanelEventKind::Created;
  int panel = 0;  // the panel's serial number; 0 when there is none
  std::string detail;
};

// "refreshed #3", "hint rejected #2: hint 1 (XPTAG_STRLIST): no control 0x9".
std::ostream &operator<<(std::ostream &out, const XPanelEvent &event);

// How the scripted user answers the next panel (form or view) a module posts: the
// values it sets, in order (each as setValue does it), then OK or Cancel.
// `typed` holds values as a person types them, read when the panel is
// shown (see parseTypedValue); they follow `values`.
struct FormAnswer {
  std::vector<std::pair<std::uint32_t, Value>> values;
  bool confirm = true;
  std::vector<std::pair<std::uint32_t, std::string>> typed{};
  // Where the user gave it ("--form 0x801=User"); begins the detail of an
  // AnswerFailed event, so that a report names the answer.
  std::string origin{};
};

// One service per process, as the host has one "LWXPanel" table: its
// functions act on instance(). Panels are handed to the module as
// LWXPanelIDs that hold serial numbers, never reused, so an id kept past
// reset() or destroy is recognised as stale instead of reaching another panel.
// Main thread only, like the panels of the application.
class XPanelService {
 public:
  static XPanelService &instance();
  // The static "LWXPanel" table, valid for the whole process.
  static LWXPanelFuncs *table();

  // --- What the table's functions do ---

  LWXPanelID create(int kind, const LWXPanelControl *controls);
  // Calls the destroy notification once; a second destroy is logged as
  // UnknownPanel. The host also calls this when it removes what owns a panel.
  void destroy(LWXPanelID panel);
  void describe(LWXPanelID panel, const LWXPanelDataDesc *data, LWXPanelGetFunc *get,
                LWXPanelSetFunc *set);
  void hint(LWXPanelID panel, std::uint32_t id, const LWXPanelHint *hints);
  void *getData(LWXPanelID panel, std::uint32_t id);
  void setData(LWXPanelID panel, std::uint32_t id, void *data);
  void viewInstance(LWXPanelID panel, void *instance);
  void viewRefresh(LWXPanelID panel);
  void formSet(LWXPanelID panel, std::uint32_t id, const void *value);
  void *formGet(LWXPanelID panel, std::uint32_t id);
  // Shows a form or view panel modally: plays the next FormAnswer; with
  // none queued the user cancels.
  int post(LWXPanelID panel);

  // --- For tests ---

  // The panel behind an id, destroyed or not; null when the id names none
  // made since the last reset().
  XPanel *find(LWXPanelID panel) const;
  // The same, throwing std::invalid_argument for an unknown id.
  XPanel &panel(LWXPanelID panel) const;
  // Every panel made since the last reset(), in order; destroyed ones too.
  std::vector<XPanel *> panels() const;
  std::vector<XPanel *> livePanels() const;

  const std::vector<XPanelEvent> &events() const { return events_; }
  int count(XPanelEventKind kind) const;

  void answerNextForm(FormAnswer answer) { formAnswers_.push_back(std::move(answer)); }
  std::size_t pendingFormAnswers() const { return formAnswers_.size(); }
  // From now on a panel posted without a queued answer is handed to
  // `report` before it is cancelled. Null: no reports.
  void reportUnanswered(std::function<void(const XPanel &)> report) {
    unanswered_ = std::move(report);
  }

  // Forgets every panel (no notifications: their instances may be gone),
  // the log and the form answers.
  void reset();

 private:
  XPanelService() = default;
  XPanel *live(LWXPanelID panel, const char *call);
  void log(XPanelEventKind kind, int panel, std::string detail = {});

  int nextSerial_ = 1;
  std::vector<std::unique_ptr<XPanel>> panels_;
  std::vector<XPanelEvent> events_;
  std::deque<FormAnswer> formAnswers_;
  std::function<void(const XPanel &)> unanswered_;
};

}  // namespace host::panels

#endif

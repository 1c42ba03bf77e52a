// "LWPanelServices": the host's classic panels. Keeps every panel a module
// makes as a ClassicPanel, runs a scripted user while a panel is open
// modally, and tracks which panels are open at once.
#ifndef HOST_PANELS_CLASSIC_SERVICE_H
#define HOST_PANELS_CLASSIC_SERVICE_H

#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <lwsdk/panel.h>

#include "host/panels/classic_panel.h"
#include "host/panels/scripted_user.h"

namespace host::panels {

enum class ClassicEventKind {
  Created,  // detail: the title
  Opened,   // detail: the flags
  Closed,   // detail: the reason
  Destroyed,
  Overlap,       // a panel opened while another was open; detail: which
  ScriptFault,   // a step the panel could not take; detail: why
  UnknownPanel,  // a call named no live panel; detail: the call
  BadCall,       // a call named no control, an unknown type or attribute; detail: which
};

const char *toString(ClassicEventKind kind);

struct ClassicEvent {
  ClassicEventKind kind = ClassicEventKind::Created;
  int panel = 0;  // serial number; 0 when there is none
  std::string detail;
};

std::ostream &operator<<(std::ostream &out, const ClassicEvent &event);

// One service per process; the static "LWPanelServices" table acts on
// instance(). Panel and control ids are serial numbers, never reused, so
// stale ids are recognised. Main thread only.
//
// A blocking open plays the next queued UserScript, step by step, and
// returns when the panel has closed: by a step (Ok, Cancel, CloseWindow), by
// the module (close or destroy from a callback), or, when the script runs
// out with the panel still open, by the user closing the window. Without a
// queued script the user closes the window at once. Steps the panel cannot
// take (no such control, a row past the end, steps left after the panel
// closed) are logged as ScriptFault; a faulty step ends the script.
class ClassicPanelService {
 public:
  static ClassicPanelService &instance();
  // The static "LWPanelServices" table, valid for the whole process.
  static LWPanelFuncs *table();

  // --- What the table's functions do ---

  LWPanelID create(const char *title);
  void destroy(LWPanelID panel);
  int open(LWPanelID panel, int flags);
  void close(LWPanelID panel);
  int get(LWPanelID panel, int attribute);
  void set(LWPanelID panel, int attribute, int value);
  void *userData(LWPanelID panel);
  void setUserData(LWPanelID panel, void *data);
  void setCloseFunction(LWPanelID panel, LWPanCloseFunc *function);
  void redraw(LWPanelID panel);
  LWControlID addControl(LWPanelID panel, const char *type, const LWPanControlDesc *desc,
                         const char *label);
  int controlGet(LWControlID control, int attribute);
  void controlSet(LWControlID control, int attribute, int value);
  void *controlUserData(LWControlID control);
  void setControlUserData(LWControlID control, void *data);
  void setControlEvent(LWControlID control, LWPanControlEventFunc *function);
  void setControlDraw(LWControlID control, LWPanControlDrawFunc *function);
  const char *controlText(LWControlID control);
  void setControlText(LWControlID control, const char *text);
  void redrawControl(LWControlID control);
  // The panel the drawing functions write into; null (and logged) when none.
  ClassicPanel *drawingTarget(LWPanelID panel);

  // --- For tests ---

  // Queues the user for the next blocking open (first in, first out).
  void scriptNextOpen(UserScript script) { scripts_.push_back(std::move(script)); }
  std::size_t pendingScripts() const { return scripts_.size(); }
  // From now on a blocking open without a queued script is handed to
  // `report` (the panel as it opened) before the user closes the window, so
  // that a run without a person shows what it skipped. Null: no reports.
  void reportUnanswered(std::function<void(const ClassicPanel &)> report) {
    unanswered_ = std::move(report);
  }
  // Plays one step on an open panel, as a blocking open does; returns the
  // fault ("" when the step was taken). For panels opened without blocking.
  std::string perform(ClassicPanel &panel, const UserStep &step);

  // The panel behind an id, destroyed or not; null when unknown.
  ClassicPanel *find(LWPanelID panel) const;
  ClassicPanel &panel(LWPanelID panel) const;  // throws std::invalid_argument
  // Every panel made since the last reset(), destroyed ones too.
  std::vector<ClassicPanel *> panels() const;
  // The last panel made with this title; null when none.
  ClassicPanel *panelTitled(const std::string &title) const;
  std::vector<ClassicPanel *> openPanels() const;
  // The most panels that were open at the same time since the last reset().
  int mostOpenAtOnce() const { return mostOpenAtOnce_; }

  const std::vector<ClassicEvent> &events() const { return events_; }
  int count(ClassicEventKind kind) const;
  std::vector<std::string> faults() const;  // the details of every ScriptFault

  // Forgets every panel (closing none: their owners may be gone), the log,
  // the scripts and the open count.
  void reset();

 private:
  ClassicPanelService() = default;
  ClassicPanel *live(LWPanelID panel, const char *call);
  ClassicControl *liveControl(LWControlID control, const char *call, ClassicPanel **owner);
  void log(ClassicEventKind kind, int panel, std::string detail = {});
  void closePanel(ClassicPanel &panel, CloseReason reason);
  void playScript(ClassicPanel &panel);
  std::string takeStep(ClassicPanel &panel, const UserStep &step);
  std::string clickRow(ClassicPanel &panel, ClassicControl &list, const UserStep &step);
  void fire(ClassicPanel &panel, ClassicControl &control);
  void render(ClassicPanel &panel);

  int nextPanelSerial_ = 1;
  int nextControlSerial_ = 1;
  std::vector<std::unique_ptr<ClassicPanel>> panels_;
  std::vector<ClassicEvent> events_;
  std::deque<UserScript> scripts_;
  std::function<void(const ClassicPanel &)> unanswered_;
  int mostOpenAtOnce_ = 0;
  std::vector<int>
      rendering_;  // panels being drawn, so a redraw from a draw callback cannot recurse
};

}  // namespace host::panels

#endif

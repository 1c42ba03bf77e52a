/*
 * Implements the classic panel function table on top of one ClassicPanelService. The service keeps
 * every panel created since the last reset, an event log, a queue of user scripts and the serials
 * of panels being rendered. Each table entry forwards to the service. Calls on unknown or
 * destroyed panels and controls are logged and answered with 0, null or an empty string. Opening a
 * panel renders it. A blocking open then plays the next queued script, closes the panel as a
 * window close if it is still open, and returns 1 only when the panel closed through OK.
 */
#include "host/panels/classic_service.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "host/panels/hints.h"
#include "host/panels/palette.h"
#include "host/panels/text.h"

namespace host::panels {
namespace {

ClassicPanelService &service() {
  return ClassicPanelService::instance();
}

std::string hexId(const void *id) {
  return hexWord(reinterpret_cast<std::uintptr_t>(id));
}

int serialOf(const void *id) {
  auto serial = reinterpret_cast<std::uintptr_t>(id);
  // Null, and handles at or above 0x7FFFFFFF, read as serial 0.
  return serial > 0 && serial < 0x7FFFFFFF ? static_cast<int>(serial) : 0;
}

// --- The table ---

LWPanelID create(const char *title, LWPanelFuncs *) {
  return service().create(title);
}
void destroy(LWPanelID panel) {
  service().destroy(panel);
}
int open(LWPanelID panel, int flags) {
  return service().open(panel, flags);
}
void close(LWPanelID panel) {
  service().close(panel);
}
int get(LWPanelID panel, int attribute) {
  return service().get(panel, attribute);
}
void set(LWPanelID panel, int attribute, int value) {
  service().set(panel, attribute, value);
}
void *getUserData(LWPanelID panel) {
  return service().userData(panel);
}
void setUserData(LWPanelID panel, void *data) {
  service().setUserData(panel, data);
}
void setCloseFunc(LWPanelID panel, LWPanCloseFunc *function) {
  service().setCloseFunction(panel, function);
}
void redraw(LWPanelID panel) {
  service().redraw(panel);
}
LWControlID addControl(LWPanelID panel, const char *type, const LWPanControlDesc *desc,
                       const char *label) {
  return service().addControl(panel, type, desc, label);
}
int ctlGet(LWControlID control, int attribute) {
  return service().controlGet(control, attribute);
}
void ctlSet(LWControlID control, int attribute, int value) {
  service().controlSet(control, attribute, value);
}
void *ctlGetUserData(LWControlID control) {
  return service().controlUserData(control);
}
void ctlSetUserData(LWControlID control, void *data) {
  service().setControlUserData(control, data);
}
void ctlSetEvent(LWControlID control, LWPanControlEventFunc *function) {
  service().setControlEvent(control, function);
}
void ctlSetDraw(LWControlID control, LWPanControlDrawFunc *function) {
  service().setControlDraw(control, function);
}
const char *ctlGetText(LWControlID control) {
  return service().controlText(control);
}
void ctlSetText(LWControlID control, const char *text) {
  service().setControlText(control, text);
}
void ctlRedraw(LWControlID control) {
  service().redrawControl(control);
}

// --- Drawing ---

Image *canvasOf(LWPanelID panel) {
  // Goes through drawingTarget, so drawing on an unknown or destroyed panel is logged and dropped.
  // There is no open check, so drawing lands on closed panels too.
  ClassicPanel *target = service().drawingTarget(panel);
  return target ? &target->canvas() : nullptr;
}

void drawPixel(LWPanelID panel, int color, int x, int y) {
  if (Image *image = canvasOf(panel)) image->set(x, y, paletteColour(color));
}
void drawRGBPixel(LWPanelID panel, int r, int g, int b, int x, int y) {
  if (Image *image = canvasOf(panel)) image->set(x, y, clampedRgb(r, g, b));
}
void drawBox(LWPanelID panel, int color, int x, int y, int w, int h) {
  if (Image *image = canvasOf(panel)) image->fill({x, y, w, h}, paletteColour(color));
}
void drawRGBBox(LWPanelID panel, int r, int g, int b, int x, int y, int w, int h) {
  if (Image *image = canvasOf(panel)) image->fill({x, y, w, h}, clampedRgb(r, g, b));
}
void drawTextAt(LWPanelID panel, const char *text, int color, int x, int y) {
  Image *image = canvasOf(panel);
  // A null text is skipped; text is clipped to the whole image rather than to a control.
  if (image && text) drawText(*image, image->bounds(), x, y, text, paletteColour(color));
}
int measureWidth(LWPanelID, const char *text) {
  return text ? textWidth(text) : 0;
}
int measureHeight(LWPanelID, const char *) {
  // The same height for every text.
  return kTextHeight;
}

// Positional initialisers: the order must follow the field order of LWPanelDrawFuncs.
LWPanelDrawFuncs drawFunctions = {drawPixel,  drawRGBPixel, drawBox,      drawRGBBox,
                                  drawTextAt, measureWidth, measureHeight};

// Also positional, so entries must stay in the struct's field order, starting with the version and
// the drawing table.
LWPanelFuncs panelTable = {
    LWPANELS_API_VERSION,
    &drawFunctions,
    create,
    destroy,
    open,
    close,
    get,
    set,
    getUserData,
    setUserData,
    setCloseFunc,
    redraw,
    addControl,
    ctlGet,
    ctlSet,
    ctlGetUserData,
    ctlSetUserData,
    ctlSetEvent,
    ctlSetDraw,
    ctlGetText,
    ctlSetText,
    ctlRedraw,
};

std::string flagsText(int flags) {
  return hexWord(static_cast<unsigned>(flags));
}

}  // namespace

const char *toString(ClassicEventKind kind) {
  switch (kind) {
    case ClassicEventKind::Created:
      return "created";
    case ClassicEventKind::Opened:
      return "opened";
    case ClassicEventKind::Closed:
      return "closed";
    case ClassicEventKind::Destroyed:
      return "destroyed";
    case ClassicEventKind::Overlap:
      return "overlap";
    case ClassicEventKind::ScriptFault:
      return "script fault";
    case ClassicEventKind::UnknownPanel:
      return "unknown panel";
    case ClassicEventKind::BadCall:
      return "bad call";
  }
  return "?";
}

std::ostream &operator<<(std::ostream &out, const ClassicEvent &event) {
  out << toString(event.kind);
  // Panel 0 means no panel and is left out of the text.
  if (event.panel) out << " #" << event.panel;
  if (!event.detail.empty()) out << ": " << event.detail;
  return out;
}

ClassicPanelService &ClassicPanelService::instance() {
  // A function-local static: one service for the process, built on first use.
  static ClassicPanelService theService;
  return theService;
}

LWPanelFuncs *ClassicPanelService::table() {
  return &panelTable;
}

void ClassicPanelService::log(ClassicEventKind kind, int panel, std::string detail) {
  events_.push_back({kind, panel, std::move(detail)});
}

ClassicPanel *ClassicPanelService::find(LWPanelID panel) const {
  // Destroyed panels are still found; panels_ only shrinks through reset.
  int serial = serialOf(panel);
  for (const auto &made : panels_) {
    if (made->serial() == serial) return made.get();
  }
  return nullptr;
}

ClassicPanel &ClassicPanelService::panel(LWPanelID panel) const {
  ClassicPanel *found = find(panel);
  // Unlike live, this throws rather than logging, and it also returns destroyed panels.
  if (!found) throw std::invalid_argument("no panel " + hexId(panel));
  return *found;
}

ClassicPanel *ClassicPanelService::live(LWPanelID panel, const char *call) {
  ClassicPanel *found = find(panel);
  if (found && !found->destroyed()) return found;
  // The log names the call and either the destroyed panel's serial or the raw handle.
  log(ClassicEventKind::UnknownPanel, found ? found->serial() : 0,
      std::string(call) + (found ? " on a destroyed panel" : " on " + hexId(panel)));
  return nullptr;
}

ClassicControl *ClassicPanelService::liveControl(LWControlID control, const char *call,
                                                 ClassicPanel **owner) {
  // Control serials come from one counter shared by all panels, so the first panel holding the
  // serial is its owner. A control of a destroyed panel is refused like the panel itself.
  int serial = serialOf(control);
  for (const auto &made : panels_) {
    ClassicControl *found = made->control(serial);
    if (!found) continue;
    if (made->destroyed()) {
      log(ClassicEventKind::UnknownPanel, made->serial(),
          std::string(call) + " on a control of a destroyed panel");
      return nullptr;
    }
    if (owner) *owner = made.get();
    return found;
  }
  log(ClassicEventKind::BadCall, 0, std::string(call) + " on no control " + hexId(control));
  return nullptr;
}

std::vector<ClassicPanel *> ClassicPanelService::panels() const {
  std::vector<ClassicPanel *> all;
  for (const auto &made : panels_) all.push_back(made.get());
  return all;
}

ClassicPanel *ClassicPanelService::panelTitled(const std::string &title) const {
  // Searches newest first, so a title used twice yields the latest panel.
  for (auto made = panels_.rbegin(); made != panels_.rend(); ++made) {
    if ((*made)->title() == title) return made->get();
  }
  return nullptr;
}

std::vector<ClassicPanel *> ClassicPanelService::openPanels() const {
  std::vector<ClassicPanel *> open;
  for (const auto &made : panels_) {
    if (made->isOpen()) open.push_back(made.get());
  }
  return open;
}

int ClassicPanelService::count(ClassicEventKind kind) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [kind](const ClassicEvent &e) { return e.kind == kind; }));
}

std::vector<std::string> ClassicPanelService::faults() const {
  std::vector<std::string> found;
  for (const ClassicEvent &event : events_) {
    if (event.kind == ClassicEventKind::ScriptFault) found.push_back(event.detail);
  }
  return found;
}

void ClassicPanelService::reset() {
  // nextPanelSerial_ and nextControlSerial_ keep counting, so handles from before the reset match
  // nothing afterwards.
  panels_.clear();
  events_.clear();
  scripts_.clear();
  rendering_.clear();
  mostOpenAtOnce_ = 0;
}

LWPanelID ClassicPanelService::create(const char *title) {
  // A null title becomes an empty one, and each create takes the next serial.
  panels_.push_back(std::make_unique<ClassicPanel>(nextPanelSerial_++, title ? title : ""));
  ClassicPanel &made = *panels_.back();
  log(ClassicEventKind::Created, made.serial(), made.title());
  return made.handle();
}

void ClassicPanelService::destroy(LWPanelID panel) {
  ClassicPanel *found = live(panel, "destroy");
  if (!found) return;
  // Closes first, running the close callback with reason Destroyed. The panel then stays in
  // panels_, marked, so later calls on it are logged as calls on a destroyed panel.
  closePanel(*found, CloseReason::Destroyed);
  found->markDestroyed();
  log(ClassicEventKind::Destroyed, found->serial());
}

int ClassicPanelService::open(LWPanelID panel, int flags) {
  ClassicPanel *found = live(panel, "open");
  if (!found) return 0;
  if (found->isOpen()) {
    log(ClassicEventKind::BadCall, found->serial(), "open on a panel that is open");
    return 0;
  }
  // Logs one Overlap for each other open panel; this panel is not yet open, so it is not counted.
  for (ClassicPanel *other : openPanels()) {
    log(ClassicEventKind::Overlap, found->serial(),
        "opened while #" + std::to_string(other->serial()) + " is open");
  }
  found->markOpen(flags);
  // Counted after markOpen, so this panel is included.
  mostOpenAtOnce_ = std::max(mostOpenAtOnce_, static_cast<int>(openPanels().size()));
  log(ClassicEventKind::Opened, found->serial(), flagsText(flags));
  render(*found);
  // A non-blocking open returns 1 at once. The panel stays open until close, destroy or a step run
  // through perform closes it.
  if (!(flags & PANF_BLOCKING)) return 1;
  playScript(*found);
  closePanel(*found, CloseReason::Window);
  // If a script step already closed the panel, closePanel does nothing and that step's reason
  // decides the result.
  return found->closeReason() == CloseReason::Ok ? 1 : 0;
}

void ClassicPanelService::close(LWPanelID panel) {
  if (ClassicPanel *found = live(panel, "close")) closePanel(*found, CloseReason::Module);
}

void ClassicPanelService::closePanel(ClassicPanel &panel, CloseReason reason) {
  // A no-op when the panel is closed, so the close callback runs at most once per opening. The
  // state is marked before the callback, so the callback sees the panel closed.
  if (!panel.isOpen()) return;
  panel.markClosed(reason);
  log(ClassicEventKind::Closed, panel.serial(), toString(reason));
  if (panel.closeFunction()) panel.closeFunction()(panel.handle(), panel.userData());
}

void ClassicPanelService::playScript(ClassicPanel &panel) {
  if (scripts_.empty()) {
    // With no script queued, the unanswered_ handler, if set, gets the panel. open then closes it
    // as a window close.
    if (unanswered_) unanswered_(panel);
    return;
  }
  // Each blocking open consumes one script, in queue order.
  UserScript script = std::move(scripts_.front());
  scripts_.pop_front();
  const std::string origin = script.origin().empty() ? "" : script.origin() + ": ";
  const std::vector<UserStep> &steps = script.steps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A step that closed the panel makes the rest a fault. With 5 steps and OK at step 2, the loop
    // stops at i = 2 and reports 3 steps left.
    if (!panel.isOpen()) {
      log(ClassicEventKind::ScriptFault, panel.serial(),
          origin + std::to_string(steps.size() - i) + " steps left after the panel closed");
      return;
    }
    std::string fault = takeStep(panel, steps[i]);
    if (!fault.empty()) {
      log(ClassicEventKind::ScriptFault, panel.serial(),
          origin + "step " + std::to_string(i + 1) + ": " + fault);
      return;
    }
  }
}

// Lets a caller drive a non-blocking panel step by step; it refuses closed panels.
std::string ClassicPanelService::perform(ClassicPanel &panel, const UserStep &step) {
  if (!panel.isOpen()) return "the panel is not open";
  return takeStep(panel, step);
}

std::string ClassicPanelService::takeStep(ClassicPanel &panel, const UserStep &step) {
  using Action = UserStep::Action;
  // PANF_NOBUTT removes the host's OK and Cancel buttons; Cancel additionally needs PANF_CANCEL.
  bool hostButtons = !(panel.openFlags() & PANF_NOBUTT);
  switch (step.action) {
    case Action::Wait:
      // Wait really sleeps the calling thread for the given time.
      std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
      return "";
    case Action::Ok:
      if (!hostButtons) return "the panel has no OK button";
      closePanel(panel, CloseReason::Ok);
      return "";
    case Action::Cancel:
      if (!hostButtons || !(panel.openFlags() & PANF_CANCEL))
        return "the panel has no Cancel button";
      closePanel(panel, CloseReason::Cancel);
      return "";
    case Action::CloseWindow:
      closePanel(panel, CloseReason::Window);
      return "";
    default:
      break;
  }
  ClassicControl *control = step.target.find(panel);
  if (!control) return "no control " + step.target.describe();
  // ClickRow needs a list box and Press a button; any other action reaching here needs a string
  // control.
  ControlType wanted = step.action == Action::ClickRow ? ControlType::ListBox
                       : step.action == Action::Press  ? ControlType::Button
                                                       : ControlType::String;
  if (control->type != wanted) {
    return step.target.describe() + " is a " + toString(control->type) + ", not a " +
           toString(wanted);
  }
  if (step.action == Action::ClickRow) return clickRow(panel, *control, step);
  // The text is stored before the event fires, so the handler reads the typed text through
  // ctlGetText.
  if (step.action == Action::Type) control->text = step.text;
  fire(panel, *control);
  return "";
}

std::string ClassicPanelService::clickRow(ClassicPanel &panel, ClassicControl &list,
                                          const UserStep &step) {
  // Rows are fetched fresh from the callbacks, not taken from what was last drawn.
  int rows = static_cast<int>(panel.listRows(list).size());
  if (step.row < 0 || step.row >= rows) {
    return "row " + std::to_string(step.row) + " of list " + step.target.describe() +
           " does not exist (" + std::to_string(rows) + " rows)";
  }
  list.value = step.row;
  // The qualifiers are visible to the event handler through PAN_QUALIFIERS only during the event,
  // then reset to 0.
  panel.setQualifiers(step.qualifiers);
  fire(panel, list);
  panel.setQualifiers(0);
  return "";
}

void ClassicPanelService::fire(ClassicPanel &panel, ClassicControl &control) {
  if (control.event) control.event(control.handle(), control.userData);
}

void ClassicPanelService::render(ClassicPanel &panel) {
  // Reentry guard: a draw callback that calls redraw on its own panel during rendering is ignored.
  // Other panels can still render.
  if (std::find(rendering_.begin(), rendering_.end(), panel.serial()) != rendering_.end()) return;
  rendering_.push_back(panel.serial());
  panel.render();
  rendering_.erase(std::find(rendering_.begin(), rendering_.end(), panel.serial()));
}

int ClassicPanelService::get(LWPanelID panel, int attribute) {
  ClassicPanel *found = live(panel, "get");
  if (!found) return 0;
  switch (attribute) {
    case PAN_X:
      return found->x();
    case PAN_Y:
      return found->y();
    case PAN_W:
      return found->width();
    case PAN_H:
      return found->height();
    case PAN_QUALIFIERS:
      return found->qualifiers();
    default:
      log(ClassicEventKind::BadCall, found->serial(),
          "get of panel attribute " + std::to_string(attribute));
      return 0;
  }
}

void ClassicPanelService::set(LWPanelID panel, int attribute, int value) {
  ClassicPanel *found = live(panel, "set");
  if (!found) return;
  switch (attribute) {
    case PAN_X:
      found->setPosition(value, found->y());
      return;
    case PAN_Y:
      found->setPosition(found->x(), value);
      return;
    case PAN_W:
      found->requestSize(value, std::nullopt);
      return;
    case PAN_H:
      found->requestSize(std::nullopt, value);
      return;
    default:
      log(ClassicEventKind::BadCall, found->serial(),
          "set of panel attribute " + std::to_string(attribute));
  }
}

void *ClassicPanelService::userData(LWPanelID panel) {
  ClassicPanel *found = live(panel, "getUserData");
  return found ? found->userData() : nullptr;
}

void ClassicPanelService::setUserData(LWPanelID panel, void *data) {
  if (ClassicPanel *found = live(panel, "setUserData")) found->setUserData(data);
}

void ClassicPanelService::setCloseFunction(LWPanelID panel, LWPanCloseFunc *function) {
  if (ClassicPanel *found = live(panel, "setCloseFunc")) found->setCloseFunction(function);
}

void ClassicPanelService::redraw(LWPanelID panel) {
  ClassicPanel *found = live(panel, "redraw");
  // Redraw has no effect on a closed panel; drawing calls still go to its image.
  if (found && found->isOpen()) render(*found);
}

LWControlID ClassicPanelService::addControl(LWPanelID panel, const char *type,
                                            const LWPanControlDesc *desc, const char *label) {
  ClassicPanel *found = live(panel, "addControl");
  if (!found) return nullptr;
  // The control counter advances only when the add succeeds, so an unknown type uses up no serial.
  ClassicControl *made = found->addControl(type ? type : "", desc, label, nextControlSerial_);
  if (!made) {
    log(ClassicEventKind::BadCall, found->serial(),
        std::string("addControl of unknown type \"") + (type ? type : "(null)") + '"');
    return nullptr;
  }
  ++nextControlSerial_;
  return made->handle();
}

int ClassicPanelService::controlGet(LWControlID control, int attribute) {
  ClassicControl *found = liveControl(control, "ctlGet", nullptr);
  if (!found) return 0;
  // The hot area is derived from the current box, so CTL_W and CTL_H changes show up here
  // immediately.
  Rect hot = found->hotArea();
  switch (attribute) {
    case CTL_X:
      return found->box.x;
    case CTL_Y:
      return found->box.y;
    case CTL_W:
      return found->box.w;
    case CTL_H:
      return found->box.h;
    case CTL_HOTX:
      return hot.x;
    case CTL_HOTY:
      return hot.y;
    case CTL_HOTW:
      return hot.w;
    case CTL_HOTH:
      return hot.h;
    case CTL_VALUE:
      return found->value;
    default:
      // Logged without a panel because liveControl was asked for no owner.
      log(ClassicEventKind::BadCall, 0, "ctlGet of attribute " + std::to_string(attribute));
      return 0;
  }
}

void ClassicPanelService::controlSet(LWControlID control, int attribute, int value) {
  ClassicControl *found = liveControl(control, "ctlSet", nullptr);
  if (!found) return;
  switch (attribute) {
    case CTL_X:
      found->box.x = value;
      return;
    case CTL_Y:
      found->box.y = value;
      return;
    case CTL_W:
      // Width and height clamp at 0. Changing any box field leaves other controls where they are.
      found->box.w = std::max(value, 0);
      return;
    case CTL_H:
      found->box.h = std::max(value, 0);
      return;
    case CTL_VALUE:
      found->value = value;
      return;
    default:
      log(ClassicEventKind::BadCall, 0,
          "ctlSet of attribute " + std::to_string(attribute) + " (read only or unknown)");
  }
}

void *ClassicPanelService::controlUserData(LWControlID control) {
  ClassicControl *found = liveControl(control, "ctlGetUserData", nullptr);
  return found ? found->userData : nullptr;
}

void ClassicPanelService::setControlUserData(LWControlID control, void *data) {
  if (ClassicControl *found = liveControl(control, "ctlSetUserData", nullptr)) {
    found->userData = data;
  }
}

void ClassicPanelService::setControlEvent(LWControlID control, LWPanControlEventFunc *function) {
  if (ClassicControl *found = liveControl(control, "ctlSetEvent", nullptr)) {
    found->event = function;
  }
}

void ClassicPanelService::setControlDraw(LWControlID control, LWPanControlDrawFunc *function) {
  if (ClassicControl *found = liveControl(control, "ctlSetDraw", nullptr)) found->draw = function;
}

const char *ClassicPanelService::controlText(LWControlID control) {
  ClassicControl *found = liveControl(control, "ctlGetText", nullptr);
  // The pointer is into the control's own string and stays valid until its text is set again or
  // the service is reset.
  return found ? found->text.c_str() : "";
}

void ClassicPanelService::setControlText(LWControlID control, const char *text) {
  if (ClassicControl *found = liveControl(control, "ctlSetText", nullptr)) {
    found->text = text ? text : "";
  }
}

void ClassicPanelService::redrawControl(LWControlID control) {
  ClassicPanel *owner = nullptr;
  ClassicControl *found = liveControl(control, "ctlRedraw", &owner);
  // Shares the rendering_ guard with render, so a control redraw asked for while its panel renders
  // is skipped.
  if (!found || !owner->isOpen()) return;
  if (std::find(rendering_.begin(), rendering_.end(), owner->serial()) != rendering_.end()) return;
  rendering_.push_back(owner->serial());
  owner->renderControl(*found);
  rendering_.erase(std::find(rendering_.begin(), rendering_.end(), owner->serial()));
}

ClassicPanel *ClassicPanelService::drawingTarget(LWPanelID panel) {
  // Drawing uses live's lookup, so stray drawing calls are logged under the call name "draw".
  return live(panel, "draw");
}

}  // namespace host::panels

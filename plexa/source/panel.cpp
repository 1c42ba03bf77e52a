/*
 * Wraps a host panel and its controls. Objects derived from LWPanelCallbacks and
 * LWPanelControlCallBacks are registered as host user data. The static callbacks then cast that
 * data back and call the virtual handler inside guarded, falling back to a neutral value.
 * Panel-wide calls do nothing until create succeeds. Control calls check only the control id.
 */
#include "plexa/panel.h"

#include "plexa/barrier.h"

namespace plexa {

void LWPanelCallbacks::closeCallback(LWPanelID, void *userData) {
  guarded("An exception occured in LWPanel::PanelClosed():", [&] {
    if (userData) static_cast<LWPanelCallbacks *>(userData)->PanelClosed();
  });
}

void LWPanelControlCallBacks::eventCallback(LWControlID control, void *userData) {
  guarded("An exception occured in LWPanel::ControlEvent():", [&] {
    if (userData) static_cast<LWPanelControlCallBacks *>(userData)->ControlEvent(control);
  });
}

int LWPanelControlCallBacks::countCallback(LWControlID list, void *userData) {
  int count = 0;
  guarded("An exception occured in LWPanel::ListCount():", [&] {
    if (userData) count = static_cast<LWPanelControlCallBacks *>(userData)->ListCount(list);
  });
  return count;
}

const char *LWPanelControlCallBacks::nameCallback(LWControlID list, void *userData, int row) {
  // Stays empty when there is no user data or the handler does not complete.
  const char *name = "";
  guarded("An exception occured in LWPanel::ListName():", [&] {
    if (userData) name = static_cast<LWPanelControlCallBacks *>(userData)->ListName(list, row);
  });
  // A null name from ListName is also given back as an empty string.
  return name ? name : "";
}

LWPanel::LWPanel(const char *title) {
  create(title);
}

LWPanel::~LWPanel() {
  destroy();
}

bool LWPanel::create(const char *title) {
  // Calling create again releases the earlier panel first.
  destroy();
  // The host gets title_'s buffer, which stays valid until the next create or until the panel is
  // destroyed.
  title_ = title ? title : "";
  if (auto *funcs = globalPtr()) {
    id_ = funcs->create(title_.c_str(), funcs);
    created_ = id_ != nullptr;
  }
  return created_;
}

void LWPanel::destroy() {
  if (created_) {
    // When the host functions are gone, the id is dropped without a destroy call.
    if (auto *funcs = globalPtr()) funcs->destroy(id_);
  }
  id_ = nullptr;
  created_ = false;
}

void LWPanel::setCallbacks(LWPanelCallbacks *callbacks) const {
  auto *funcs = globalPtr();
  if (!funcs || !created_) return;
  funcs->setUserData(id_, callbacks);
  // A null callbacks pointer clears both the user data and the close function.
  funcs->setCloseFunc(id_, callbacks ? &LWPanelCallbacks::closeCallback : nullptr);
}

LWControlID LWPanel::addControl(const char *type, const LWPanControlDesc *desc, const char *label,
                                LWPanelControlCallBacks *callbacks) const {
  auto *funcs = globalPtr();
  if (!funcs || !created_) return nullptr;
  // Works on a copy so the caller's description is not changed. A null desc gives a
  // value-initialised one.
  LWPanControlDesc described = desc ? *desc : LWPanControlDesc{};
  if (callbacks) {
    // Only list boxes read these.
    described.count = &LWPanelControlCallBacks::countCallback;
    described.name = &LWPanelControlCallBacks::nameCallback;
  }
  LWControlID control = funcs->addControl(id_, type, &described, label);
  // Events and user data are attached only when the host created the control.
  if (control && callbacks) {
    funcs->ctlSetUserData(control, callbacks);
    funcs->ctlSetEvent(control, &LWPanelControlCallBacks::eventCallback);
  }
  return control;
}

int LWPanel::get(int attribute) const {
  auto *funcs = globalPtr();
  return funcs && created_ ? funcs->get(id_, attribute) : 0;
}

void LWPanel::set(int attribute, int value) const {
  if (auto *funcs = globalPtr(); funcs && created_) funcs->set(id_, attribute, value);
}

int LWPanel::controlGet(LWControlID control, int attribute) const {
  auto *funcs = globalPtr();
  return funcs && control ? funcs->ctlGet(control, attribute) : 0;
}

void LWPanel::controlSet(LWControlID control, int attribute, int value) const {
  if (auto *funcs = globalPtr(); funcs && control) funcs->ctlSet(control, attribute, value);
}

void LWPanel::move(LWControlID control, int x, int y) const {
  controlSet(control, CTL_X, x);
  controlSet(control, CTL_Y, y);
}

int LWPanel::right(LWControlID control) const {
  // For example, x 10 and width 80 give 90. Both parts read 0 without host functions.
  return controlGet(control, CTL_X) + controlGet(control, CTL_W);
}

int LWPanel::bottom(LWControlID control) const {
  return controlGet(control, CTL_Y) + controlGet(control, CTL_H);
}

void LWPanel::redraw() const {
  if (auto *funcs = globalPtr(); funcs && created_) funcs->redraw(id_);
}

void LWPanel::redrawControl(LWControlID control) const {
  if (auto *funcs = globalPtr(); funcs && control) funcs->ctlRedraw(control);
}

int LWPanel::open(int flags) const {
  auto *funcs = globalPtr();
  return funcs && created_ ? funcs->open(id_, flags) : 0;
}

void LWPanel::close() const {
  if (auto *funcs = globalPtr(); funcs && created_) funcs->close(id_);
}

}  // namespace plexa

/*
 * Connects the host's panel service to C++ objects: XPanel forwards calls on one panel id to the
 * host's function table, and XPanelInterface builds a view panel and registers static callbacks.
 * Each callback runs inside guarded, so no exception reaches the host. It finds its object from
 * the instance pointer or from user data slot 0, and calls the matching virtual.
 */
#include "plexa/xpanel.h"

#include "plexa/barrier.h"
#include "plexa/popup.h"
#include "plexa/xpanel_interface.h"

namespace plexa {

XPanel::~XPanel() {
  // Only a panel adopted with ownership is destroyed here; an id held without ownership is left
  // alone.
  if (owns_ && id_) {
    if (auto *funcs = globalPtr()) funcs->destroy(id_);
  }
}

void *XPanel::userData(std::uint32_t id) const {
  auto *funcs = globalPtr();
  return funcs && id_ ? funcs->getData(id_, id) : nullptr;
}

void XPanel::refresh() const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->viewRefresh(id_);
}

void XPanel::setValue(std::uint32_t id, const void *value) const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->formSet(id_, id, value);
}

namespace {
// Slot 0 is where CreateViewPanel stores the interface; a panel without it yields null, and the
// callbacks then do nothing.
XPanelInterface *instanceOf(LWXPanelID panel) {
  return static_cast<XPanelInterface *>(XPanel(panel).userData(0));
}
}  // namespace

void XPanelInterface::CreateViewPanel(const LWXPanelControl *controls, const LWXPanelDataDesc *data,
                                      const LWXPanelHint *hints, bool ownsPanel) {
  LWXPanelFuncs *funcs = panel_.globalPtr();
  if (!funcs) return;
  panel_.adopt(funcs->create(LWXP_VIEW, controls), ownsPanel);
  LWXPanelID id = panel_.id();
  if (!id) return;
  funcs->describe(id, data, getCallback, setCallback);
  // The instance passed here reaches getCallback and setCallback. Slot 0, set next, is how the
  // callbacks that receive only a panel id find this object.
  funcs->viewInst(id, this);
  funcs->setData(id, 0, this);
  if (hints) funcs->hint(id, 0, hints);
  const LWXPanelHint change[] = {hintWord(XPTAG_CHGNOTIFY), hintWord(&changeCallback), 0};
  funcs->hint(id, 0, change);
  // Destroy notification is asked for only when this object owns the panel, so PanelDestroyed runs
  // only then.
  if (ownsPanel) {
    const LWXPanelHint destroy[] = {hintWord(XPTAG_DESTROYNOTIFY), hintWord(&destroyCallback), 0,
                                    0};
    funcs->hint(id, 0, destroy);
  }
}

int XPanelInterface::showPanel(LWInterface *local, const LWXPanelControl *controls,
                               const LWXPanelDataDesc *data, const LWXPanelHint *hints,
                               bool ownsPanel) {
  // The panel is built on the first call only; later calls reuse it and ignore the tables passed.
  if (!panel_.id()) CreateViewPanel(controls, data, hints, ownsPanel);
  // Returns 0 whether or not a panel could be made; the host then receives a null panel id.
  if (local) local->panel = panel_.id();
  return 0;
}

// Panel callbacks cross from the host like every other: nothing thrown in
// a panel operation may reach it.
void *XPanelInterface::getCallback(void *instance, std::uint32_t valueId) {
  void *value = nullptr;
  guarded("An exception occured in Xpanel::Get():", [&] {
    if (instance) value = static_cast<XPanelInterface *>(instance)->Get(valueId);
  });
  return value;
}

int XPanelInterface::setCallback(void *instance, std::uint32_t valueId, void *value) {
  int refresh = 0;
  guarded("An exception occured in Xpanel::Set():", [&] {
    if (instance) refresh = static_cast<XPanelInterface *>(instance)->Set(valueId, value);
  });
  return refresh;
}

void XPanelInterface::changeCallback(LWXPanelID panel, std::uint32_t controlId,
                                     std::uint32_t valueId, int event) {
  guarded("An exception occured in Xpanel::ChangeNotify():", [&] {
    if (XPanelInterface *self = instanceOf(panel)) {
      self->ChangeNotify(panel, controlId, valueId, event);
    }
  });
}

void XPanelInterface::buttonCallback(LWXPanelID panel, int controlId) {
  guarded("An exception occured in Xpanel::ButtonClick():", [&] {
    if (XPanelInterface *self = instanceOf(panel)) {
      self->ButtonClick(static_cast<std::uint32_t>(controlId));
    }
  });
}

void XPanelInterface::drawCallback(LWXPanelID panel, std::uint32_t controlId, LWXPDrAreaID area,
                                   int width, int height) {
  guarded("An exception occured in Xpanel::Draw():", [&] {
    // The draw functions come from the global function table rather than from the panel, so
    // drawing is skipped when that table is unavailable.
    XPanelFuncs funcs;
    XPanelInterface *self = instanceOf(panel);
    if (!self || !funcs.globalPtr()) return;
    DrawContext context{area, funcs.globalPtr()->drawf, width, height};
    self->Draw(controlId, context);
  });
}

void XPanelInterface::destroyCallback(void *instance) {
  guarded("An exception occured in Xpanel::PanelDestroyed():", [&] {
    if (instance) static_cast<XPanelInterface *>(instance)->PanelDestroyed();
  });
}

void XPanelInterface::popupCommandCallback(LWXPanelID panel, int controlId, int command) {
  guarded("An exception occured in Xpanel::PopupCommand():", [&] {
    auto cid = static_cast<std::uint32_t>(controlId);
    // Each popup control keeps its provider as user data under its own control id;
    // ModalForm::setChoices stores it there.
    if (auto *provider = static_cast<PopUpCallback *>(XPanel(panel).userData(cid))) {
      provider->command(cid, command);
    }
  });
}

int PopUpCallback::countCallback(void *provider) {
  int count = 0;
  guarded("An exception occured in PopUpCallback::count():", [&] {
    if (provider) count = static_cast<PopUpCallback *>(provider)->count();
  });
  return count;
}

const char *PopUpCallback::nameCallback(void *provider, int index) {
  // An empty name, not null, is returned when there is no provider or name throws.
  const char *name = "";
  guarded("An exception occured in PopUpCallback::name():", [&] {
    if (provider) name = static_cast<PopUpCallback *>(provider)->name(index);
  });
  return name;
}

}  // namespace plexa

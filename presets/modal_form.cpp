/*
 * Wraps a form panel that keeps its own values. The constructor creates and titles it with no get
 * or set callbacks. The setters fill it before post shows it, and the readers fetch what it holds
 * afterwards.
 */
#include "presets/modal_form.h"

#include "plexa/xpanel_interface.h"

namespace tessaline {

using plexa::hintWord;

ModalForm::ModalForm(const char *title, const LWXPanelControl *controls,
                     const LWXPanelDataDesc *data) {
  LWXPanelFuncs *funcs = globalPtr();
  if (!funcs) return;
  adopt(funcs->create(LWXP_FORM, controls), true);
  if (!id()) return;
  funcs->describe(id(), data, nullptr, nullptr);
  const LWXPanelHint titled[] = {hintWord(XPTAG_LABEL), 0, hintWord(title), 0};
  funcs->hint(id(), 0, titled);
}

void ModalForm::setChoices(std::uint32_t controlId, plexa::PopUpCallback &source) {
  LWXPanelFuncs *funcs = globalPtr();
  if (!funcs || !id()) return;
  const LWXPanelHint hints[] = {hintWord(XPTAG_POPFUNCS), controlId,
                                hintWord(&plexa::PopUpCallback::countCallback),
                                hintWord(&plexa::PopUpCallback::nameCallback), 0};
  funcs->hint(id(), 0, hints);
  // The provider is stored as user data under the control id, where popupCommandCallback looks it
  // up.
  funcs->setData(id(), controlId, &source);
}

void ModalForm::setText(std::uint32_t valueId, const std::string &text) const {
  setValue(valueId, text.c_str());
}

void ModalForm::setInteger(std::uint32_t valueId, int value) const {
  setValue(valueId, &value);
}

bool ModalForm::post() const {
  LWXPanelFuncs *funcs = globalPtr();
  // False as well when the table or the panel is missing, so a form that was never created counts
  // as cancelled.
  return funcs && id() && funcs->post(id()) != 0;
}

void *ModalForm::formValue(std::uint32_t valueId) const {
  LWXPanelFuncs *funcs = globalPtr();
  return funcs && id() ? funcs->formGet(id(), valueId) : nullptr;
}

std::string ModalForm::text(std::uint32_t valueId) const {
  const auto *value = static_cast<const char *>(formValue(valueId));
  // A missing value reads as an empty string here, and as -1 in integer.
  return value ? value : "";
}

int ModalForm::integer(std::uint32_t valueId) const {
  const auto *value = static_cast<const int *>(formValue(valueId));
  return value ? *value : -1;
}

}  // namespace tessaline

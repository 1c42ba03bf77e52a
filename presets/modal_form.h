#ifndef TESSALINE_PRESETS_MODAL_FORM_H
#define TESSALINE_PRESETS_MODAL_FORM_H

// Modal forms of the host's panel service.

#include <cstdint>
#include <string>

#include "plexa/popup.h"
#include "plexa/xpanel.h"

namespace tessaline {

// A form of the host's panel service that keeps its own values and is shown
// until the user closes it; destroyed with the object.
class ModalForm : public plexa::XPanel {
 public:
  ModalForm(const char *title, const LWXPanelControl *controls, const LWXPanelDataDesc *data);

  // The control lists what `source` names when the form is shown.
  void setChoices(std::uint32_t controlId, plexa::PopUpCallback &source);
  void setText(std::uint32_t valueId, const std::string &text) const;
  void setInteger(std::uint32_t valueId, int value) const;
  // True when the user confirmed.
  bool post() const;
  std::string text(std::uint32_t valueId) const;
  // -1 when the form holds none.
  int integer(std::uint32_t valueId) const;

 private:
  void *formValue(std::uint32_t valueId) const;
};

}  // namespace tessaline

#endif

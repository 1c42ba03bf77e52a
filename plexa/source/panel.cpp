#include "plexa/panel.h"

namespace plexa {

LWPanel::LWPanel(const char *title) : title_(title ? title : "") {
  if (auto *funcs = globalPtr()) {
    id_ = funcs->create(title_.c_str(), funcs);
    created_ = id_ != nullptr;
  }
}

LWPanel::~LWPanel() {
  if (!created_) return;
  if (auto *funcs = globalPtr()) funcs->destroy(id_);
}

}  // namespace plexa

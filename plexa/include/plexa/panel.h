#ifndef PLEXA_PANEL_H
#define PLEXA_PANEL_H

#include <string>

#include <lwsdk/panel.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWPanelFuncs> {
  static constexpr const char *value = LWPANELFUNCS_GLOBAL;
};

// One classic host panel, made with a title and destroyed with the object.
class LWPanel : public GlobalBase<LWPanelFuncs> {
 public:
  explicit LWPanel(const char *title);
  ~LWPanel() override;
  LWPanel(const LWPanel &) = delete;
  LWPanel &operator=(const LWPanel &) = delete;

  LWPanelID id() const { return id_; }
  bool created() const { return created_; }
  const std::string &title() const { return title_; }

 protected:
  LWPanelID id_ = nullptr;
  bool created_ = false;
  std::string title_;
};

}  // namespace plexa

#endif

#ifndef PLEXA_XPANEL_H
#define PLEXA_XPANEL_H

// Host panels of the panel service and what their draw callbacks paint into.

#include <lwsdk/xpanel.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWXPanelFuncs> {
  static constexpr const char *value = LWXPANELFUNCS_GLOBAL;
};

// A short-lived handle on the panel service, for the panel callbacks.
class XPanelFuncs : public GlobalBase<LWXPanelFuncs> {};

// One host panel. When it owns the panel, destroying it destroys the host's
// panel; a panel the host owns (nodes) is only referred to.
class XPanel : public GlobalBase<LWXPanelFuncs> {
 public:
  XPanel() = default;
  // A non-owning view of an existing panel.
  explicit XPanel(LWXPanelID id) : id_(id) {}
  ~XPanel() override;
  XPanel(const XPanel &) = delete;
  XPanel &operator=(const XPanel &) = delete;

  LWXPanelID id() const { return id_; }
  bool ownsPanel() const { return owns_; }
  // Takes a new panel; whatever was held before is forgotten, not destroyed.
  void adopt(LWXPanelID id, bool owns) {
    id_ = id;
    owns_ = owns;
  }
  // The host destroyed the panel: nothing is left to destroy.
  void forget() { adopt(nullptr, false); }

  void *userData(std::uint32_t id) const;
  void refresh() const;
  // Shows `value` in a control (a string control takes a char pointer).
  void setValue(std::uint32_t id, const void *value) const;

 private:
  LWXPanelID id_ = nullptr;
  bool owns_ = false;
};

// What a Draw call paints into: the control's area and the host's drawing
// functions.
struct DrawContext {
  LWXPDrAreaID area;
  const LWXPDrawFuncs *draw;
  int width;
  int height;
};

}  // namespace plexa

#endif

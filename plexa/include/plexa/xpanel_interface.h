#ifndef PLEXA_XPANEL_INTERFACE_H
#define PLEXA_XPANEL_INTERFACE_H

#include <cstdint>

#include <lwsdk/handler.h>

namespace plexa {

// Base of every class with a panel. The host's panel callbacks reach these
// operations; `Interface` hands the host the panel to show.
class XPanelInterface {
 public:
  virtual void *Get(std::uint32_t valueId) { return nullptr; }
  virtual int Set(std::uint32_t valueId, void *value) { return 0; }
  virtual void ButtonClick(std::uint32_t controlId) {}
  virtual void ChangeNotify(LWXPanelID panel, std::uint32_t controlId, std::uint32_t valueId,
                            int event) {}
  virtual void PanelDestroyed() {}
  virtual ~XPanelInterface() = default;
  virtual int Interface(int version, LWInterface *local, void *serverData) { return 0; }
};

}  // namespace plexa

#endif

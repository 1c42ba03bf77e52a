#ifndef PLEXA_XPANEL_INTERFACE_H
#define PLEXA_XPANEL_INTERFACE_H

// The base of every class with a panel, and hint words for building panels.

#include <cstdint>

#include <lwsdk/handler.h>
#include <lwsdk/xpanel.h>

#include "plexa/xpanel.h"

namespace plexa {

// Base of every class with a panel. The host's panel callbacks reach these
// operations; `Interface` hands the host the panel to show.
class XPanelInterface {
 public:
  XPanelInterface() = default;
  // A copy has no panel of its own yet; assignment keeps the target's.
  XPanelInterface(const XPanelInterface &) {}
  XPanelInterface &operator=(const XPanelInterface &) { return *this; }

  // The value the panel shows for `valueId`, or null to show none.
  virtual void *Get(std::uint32_t valueId) { return nullptr; }
  // Stores a value the user set; returns the host's refresh code.
  virtual int Set(std::uint32_t valueId, void *value) { return 0; }
  virtual void ButtonClick(std::uint32_t controlId) {}
  virtual void ChangeNotify(LWXPanelID panel, std::uint32_t controlId, std::uint32_t valueId,
                            int event) {}
  virtual void PanelDestroyed() { panel_.forget(); }
  virtual void Draw(std::uint32_t controlId, DrawContext &context) {}
  // Creates the panel from static tables. `hints` may be null. With
  // `ownsPanel` the panel goes with this object; otherwise the host keeps it.
  virtual void CreateViewPanel(const LWXPanelControl *controls, const LWXPanelDataDesc *data,
                               const LWXPanelHint *hints, bool ownsPanel);
  virtual ~XPanelInterface() = default;
  virtual int Interface(int version, LWInterface *local, void *serverData) { return 0; }

  LWXPanelID panelId() const { return panel_.id(); }
  const XPanel &panel() const { return panel_; }

  // Static callbacks handed to the host; each finds the instance and forwards.
  static void *getCallback(void *instance, std::uint32_t valueId);
  static int setCallback(void *instance, std::uint32_t valueId, void *value);
  static void changeCallback(LWXPanelID panel, std::uint32_t controlId, std::uint32_t valueId,
                             int event);
  static void buttonCallback(LWXPanelID panel, int controlId);
  static void drawCallback(LWXPanelID panel, std::uint32_t controlId, LWXPDrAreaID area, int width,
                           int height);
  static void destroyCallback(void *instance);
  static void popupCommandCallback(LWXPanelID panel, int controlId, int command);

 protected:
  // The usual Interface: create the panel once from the class's tables, then
  // hand its id (possibly null) to the host.
  int showPanel(LWInterface *local, const LWXPanelControl *controls, const LWXPanelDataDesc *data,
                const LWXPanelHint *hints, bool ownsPanel);

 private:
  XPanel panel_;
};

// A hint word from a number, text or function.
template <class T>
LWXPanelHint hintWord(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<LWXPanelHint>(value);
  } else {
    return static_cast<LWXPanelHint>(value);
  }
}

}  // namespace plexa

#endif

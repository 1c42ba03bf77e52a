#ifndef PLEXA_PANEL_H
#define PLEXA_PANEL_H

// Classic host panels and the callbacks of their controls.

#include <string>

#include <lwsdk/panel.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWPanelFuncs> {
  static constexpr const char *value = LWPANELFUNCS_GLOBAL;
};

// Hears a classic panel's own events. The panel's user data points here.
class LWPanelCallbacks {
 public:
  // The panel has closed, for whatever reason.
  virtual void PanelClosed() {}

  static void closeCallback(LWPanelID panel, void *userData);

 protected:
  ~LWPanelCallbacks() = default;
};

// Hears the events of a classic panel's controls and names a list's rows.
// Each control's user data points here.
class LWPanelControlCallBacks {
 public:
  // A click on a list row or a button.
  virtual void ControlEvent(LWControlID control) {}
  virtual int ListCount(LWControlID list) { return 0; }
  // Row -1 is the list's title row. The text may live in a buffer that the
  // next call overwrites: the host copies it at once.
  virtual const char *ListName(LWControlID list, int row) { return ""; }

  static void eventCallback(LWControlID control, void *userData);
  static int countCallback(LWControlID list, void *userData);
  static const char *nameCallback(LWControlID list, void *userData, int row);

 protected:
  ~LWPanelControlCallBacks() = default;
};

// One classic host panel, destroyed with the object. Made with a title at
// construction, or later by create().
class LWPanel : public GlobalBase<LWPanelFuncs> {
 public:
  LWPanel() = default;
  explicit LWPanel(const char *title);
  ~LWPanel() override;
  LWPanel(const LWPanel &) = delete;
  LWPanel &operator=(const LWPanel &) = delete;

  LWPanelID id() const { return id_; }
  bool created() const { return created_; }
  const std::string &title() const { return title_; }

  // Makes a new panel, destroying the one held before. False when the host
  // cannot make it.
  bool create(const char *title);
  void destroy();
  // Panel events go to `callbacks`.
  void setCallbacks(LWPanelCallbacks *callbacks) const;

  // Adds a control below the others; its events (and a list's rows) go to
  // `callbacks` when given. Null when the host refuses it.
  LWControlID addControl(const char *type, const LWPanControlDesc *desc, const char *label,
                         LWPanelControlCallBacks *callbacks = nullptr) const;
  int get(int attribute) const;
  void set(int attribute, int value) const;
  int controlGet(LWControlID control, int attribute) const;
  void controlSet(LWControlID control, int attribute, int value) const;
  void move(LWControlID control, int x, int y) const;
  // The right and bottom edges of a control's box.
  int right(LWControlID control) const;
  int bottom(LWControlID control) const;

  void redraw() const;
  void redrawControl(LWControlID control) const;
  // Shows the panel; with PANF_BLOCKING returns when it has closed.
  int open(int flags) const;
  void close() const;

 protected:
  LWPanelID id_ = nullptr;
  bool created_ = false;
  std::string title_;
};

// The system's longest interval, in milliseconds, between the two clicks of
// a double click.
int doubleClickMilliseconds();

}  // namespace plexa

#endif

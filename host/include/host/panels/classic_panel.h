// One classic panel as data: its title, its controls with their places and
// callbacks, and what the host last showed of it.
#ifndef HOST_PANELS_CLASSIC_PANEL_H
#define HOST_PANELS_CLASSIC_PANEL_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lwsdk/panel.h>

#include "host/panels/image.h"

namespace host::panels {

// The control types of "LWPanelServices", by their type names.
enum class ControlType { Canvas, Text, ListBox, Button, String };

// "CanvasControl", "TextControl", "ListBoxControl", "ButtonControl",
// "StringControl"; empty for any other name.
std::optional<ControlType> controlTypeOf(std::string_view typeName);
const char *toString(ControlType type);

// Layout of the host's panels, in pixels. Controls added by the module are
// stacked top down at the left margin, kControlGap apart; each control's box
// has a frame kFrame wide around its hot area, and a non-empty label takes a
// line of kLabelHeight above the hot area (a button shows its label inside).
inline constexpr int kPanelMargin = 6;
inline constexpr int kControlGap = 4;
inline constexpr int kFrame = 2;
inline constexpr int kLabelHeight = 10;
inline constexpr int kRowHeight = 10;      // list rows and text lines
inline constexpr int kButtonHeight = 16;   // hot area of a button
inline constexpr int kButtonPadding = 16;  // added to a button label's width
inline constexpr int kStringHeight = 14;   // hot area of a string field
// A list whose count is larger is taken as this long.
inline constexpr int kMaxListRows = 100000;

struct ClassicControl {
  int serial = 0;
  ControlType type = ControlType::Button;
  std::string label;

  // From the description.
  int areaWidth = 0;
  int areaHeight = 0;
  int visibleRows = 0;
  LWPanListCountFunc *count = nullptr;
  LWPanListNameFunc *name = nullptr;
  std::vector<std::string> lines;  // a text control's lines

  Rect box;  // panel coordinates
  void *userData = nullptr;
  LWPanControlEventFunc *event = nullptr;
  LWPanControlDrawFunc *draw = nullptr;
  int value = -1;    // a list's clicked row; other controls: what CTL_VALUE set
  std::string text;  // a string control's text

  // What the host showed at the last drawing of the control.
  std::string shownTitle;              // a list's row -1
  std::vector<std::string> shownRows;  // a list's rows, all of them
  int draws = 0;

  LWControlID handle() const;
  // The part of the box the control draws in.
  Rect hotArea() const;
  bool hasLabelLine() const;
};

// Why a panel closed.
enum class CloseReason { Ok, Cancel, Window, Module, Destroyed };
const char *toString(CloseReason reason);

class ClassicPanel {
 public:
  ClassicPanel(int serial, std::string title);

  int serial() const { return serial_; }
  LWPanelID handle() const;
  const std::string &title() const { return title_; }
  bool destroyed() const { return destroyed_; }
  bool isOpen() const { return open_; }
  int openFlags() const { return flags_; }
  // How the panel closed the last time; empty while it never closed.
  std::optional<CloseReason> closeReason() const { return closeReason_; }
  int timesOpened() const { return timesOpened_; }

  // Adds a control below the others; null for an unknown type name.
  ClassicControl *addControl(std::string_view typeName, const LWPanControlDesc *desc,
                             const char *label, int serial);
  const std::vector<std::unique_ptr<ClassicControl>> &controls() const { return controls_; }
  ClassicControl *control(int serial) const;
  // The first control whose label, without rich-text codes, is `label`.
  ClassicControl *controlLabelled(std::string_view label) const;
  // The `ordinal`-th (from 0) control of `type`.
  ClassicControl *controlOfType(ControlType type, int ordinal) const;

  int x() const { return x_; }
  int y() const { return y_; }
  // At least what the module asked for, and large enough for every control.
  int width() const;
  int height() const;
  void setPosition(int x, int y);
  void requestSize(std::optional<int> width, std::optional<int> height);

  int qualifiers() const { return qualifiers_; }
  void setQualifiers(int qualifiers) { qualifiers_ = qualifiers; }
  void *userData() const { return userData_; }
  void setUserData(void *data) { userData_ = data; }
  LWPanCloseFunc *closeFunction() const { return close_; }
  void setCloseFunction(LWPanCloseFunc *close) { close_ = close; }

  // The rows a list has now, read through its count and name callbacks.
  std::vector<std::string> listRows(const ClassicControl &list) const;

  // Draws the whole panel (controls call back into the module) into image().
  void render();
  // Draws one control again into image().
  void renderControl(ClassicControl &control);
  // What the panel looked like at the last drawing, with whatever the module
  // drew since.
  const Image &image() const { return image_; }
  // The image the drawing functions write into; made at the panel's size
  // when the panel was never drawn.
  Image &canvas();

  void markOpen(int flags);
  void markClosed(CloseReason reason);
  void markDestroyed() { destroyed_ = true; }

 private:
  void placeBelowOthers(ClassicControl &control) const;

  int serial_;
  std::string title_;
  bool destroyed_ = false;
  bool open_ = false;
  int flags_ = 0;
  int timesOpened_ = 0;
  std::optional<CloseReason> closeReason_;
  std::vector<std::unique_ptr<ClassicControl>> controls_;
  int x_ = 0;
  int y_ = 0;
  std::optional<int> requestedWidth_;
  std::optional<int> requestedHeight_;
  int qualifiers_ = 0;
  void *userData_ = nullptr;
  LWPanCloseFunc *close_ = nullptr;
  Image image_;
};

}  // namespace host::panels

#endif

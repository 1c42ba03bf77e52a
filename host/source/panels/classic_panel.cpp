/*
 * Models panels of classic controls. Each control is sized from its description, stacked below the
 * controls before it, and drawn into the panel's image. ClassicPanel owns its controls and finds
 * them by serial, by visible label or by position among controls of one type. It reports a size
 * that fits every control, grown to any size the module requested. Panel and control handles are
 * their serial numbers cast to the handle types. Rendering clears the image, then draws each
 * control's frame, label line and type-specific content, and finally calls the control's draw
 * callback.
 */
#include "host/panels/classic_panel.h"

#include <algorithm>

#include "host/panels/hints.h"
#include "host/panels/palette.h"
#include "host/panels/text.h"

namespace host::panels {
namespace {

struct TypeName {
  ControlType type;
  const char *name;
};

// Both controlTypeOf and toString search this table, so a type left out here is unknown in both
// directions.
constexpr TypeName kTypeNames[] = {
    {ControlType::Canvas, "CanvasControl"},   {ControlType::Text, "TextControl"},
    {ControlType::ListBox, "ListBoxControl"}, {ControlType::Button, "ButtonControl"},
    {ControlType::String, "StringControl"},
};

int widestLine(const std::vector<std::string> &lines) {
  int widest = 0;
  // Zero when there are no lines.
  for (const std::string &line : lines) widest = std::max(widest, textWidth(line));
  return widest;
}

// The hot area's size as the description asks for it.
void sizeHotArea(const ClassicControl &control, int &width, int &height) {
  switch (control.type) {
    case ControlType::Canvas:
      width = control.areaWidth;
      height = control.areaHeight;
      return;
    case ControlType::Text:
      width = widestLine(control.lines);
      // One kRowHeight per line; a text control with no lines gets an empty area.
      height = static_cast<int>(control.lines.size()) * kRowHeight;
      return;
    case ControlType::ListBox:
      width = control.areaWidth;
      // One row more than visibleRows; the extra row holds the title drawn at the top. For
      // example, 4 visible rows give a height of 5 × kRowHeight.
      height = (control.visibleRows + 1) * kRowHeight;
      return;
    case ControlType::Button:
      width = textWidth(control.label) + kButtonPadding;
      height = kButtonHeight;
      return;
    case ControlType::String:
      width = control.areaWidth;
      height = kStringHeight;
      return;
  }
}

void drawOutline(Image &image, const Rect &box, Rgb colour) {
  // Four one-pixel strips along the edges: for a box 10 wide and 4 high, these are rows y and y+3
  // and columns x and x+9.
  image.fill({box.x, box.y, box.w, 1}, colour);
  image.fill({box.x, box.y + box.h - 1, box.w, 1}, colour);
  image.fill({box.x, box.y, 1, box.h}, colour);
  image.fill({box.x + box.w - 1, box.y, 1, box.h}, colour);
}

void readDescription(ClassicControl &control, const LWPanControlDesc *desc) {
  // Without a description, the control keeps the values a new ClassicControl starts with.
  if (!desc) return;
  // Negative sizes become 0, and visible rows are held to the range 0..kMaxListRows.
  control.areaWidth = std::max(desc->width, 0);
  control.areaHeight = std::max(desc->height, 0);
  control.visibleRows = std::clamp(desc->visibleRows, 0, kMaxListRows);
  control.count = desc->count;
  control.name = desc->name;
  // Only text controls copy lines; other types ignore desc->text.
  if (control.type == ControlType::Text) {
    // A list without its end within the bound is shown up to the bound.
    for (std::size_t i = 0; desc->text && i < kMaxListEntries && desc->text[i]; ++i) {
      control.lines.emplace_back(desc->text[i]);
    }
  }
}

}  // namespace

std::optional<ControlType> controlTypeOf(std::string_view typeName) {
  for (const TypeName &entry : kTypeNames) {
    if (typeName == entry.name) return entry.type;
  }
  return std::nullopt;
}

const char *toString(ControlType type) {
  for (const TypeName &entry : kTypeNames) {
    if (entry.type == type) return entry.name;
  }
  return "?";
}

const char *toString(CloseReason reason) {
  switch (reason) {
    case CloseReason::Ok:
      return "ok";
    case CloseReason::Cancel:
      return "cancel";
    case CloseReason::Window:
      return "window closed";
    case CloseReason::Module:
      return "closed by the module";
    case CloseReason::Destroyed:
      return "destroyed";
  }
  return "?";
}

LWControlID ClassicControl::handle() const {
  // The handle carries only the serial. The service maps it back by searching every panel for that
  // serial.
  return reinterpret_cast<LWControlID>(static_cast<std::uintptr_t>(serial));
}

bool ClassicControl::hasLabelLine() const {
  // Buttons draw their label inside the button, so they never get a separate label line. Other
  // types get one only when visibleText of the label is nonempty.
  return type != ControlType::Button && !visibleText(label).empty();
}

Rect ClassicControl::hotArea() const {
  // The area is inset by kFrame on every side and sits below any label line. Sizes clamp at 0, so
  // a box smaller than its frame gives an empty area.
  int labelLine = hasLabelLine() ? kLabelHeight : 0;
  return {box.x + kFrame, box.y + kFrame + labelLine, std::max(box.w - 2 * kFrame, 0),
          std::max(box.h - 2 * kFrame - labelLine, 0)};
}

ClassicPanel::ClassicPanel(int serial, std::string title)
    : serial_(serial), title_(std::move(title)) {}

LWPanelID ClassicPanel::handle() const {
  return reinterpret_cast<LWPanelID>(static_cast<std::uintptr_t>(serial_));
}

ClassicControl *ClassicPanel::addControl(std::string_view typeName, const LWPanControlDesc *desc,
                                         const char *label, int serial) {
  std::optional<ControlType> type = controlTypeOf(typeName);
  if (!type) return nullptr;
  auto control = std::make_unique<ClassicControl>();
  control->serial = serial;
  control->type = *type;
  control->label = label ? label : "";
  readDescription(*control, desc);
  int width = 0, height = 0;
  sizeHotArea(*control, width, height);
  // This is the inverse of hotArea: frame on both sides, plus the label line, added to the hot
  // size.
  control->box.w = width + 2 * kFrame;
  control->box.h = height + 2 * kFrame + (control->hasLabelLine() ? kLabelHeight : 0);
  // Placement runs before the push, so the new control is not measured against itself.
  placeBelowOthers(*control);
  controls_.push_back(std::move(control));
  return controls_.back().get();
}

void ClassicPanel::placeBelowOthers(ClassicControl &control) const {
  // Starts at the margin and moves below the lowest bottom edge of any existing control plus
  // kControlGap. Current boxes are used, so a control moved through ctlSet shifts where later ones
  // land. All controls share x = kPanelMargin.
  int top = kPanelMargin;
  for (const auto &other : controls_) {
    top = std::max(top, other->box.y + other->box.h + kControlGap);
  }
  control.box.x = kPanelMargin;
  control.box.y = top;
}

ClassicControl *ClassicPanel::control(int serial) const {
  for (const auto &control : controls_) {
    if (control->serial == serial) return control.get();
  }
  return nullptr;
}

ClassicControl *ClassicPanel::controlLabelled(std::string_view label) const {
  for (const auto &control : controls_) {
    // The first control whose label, passed through visibleText, equals `label` wins.
    if (visibleText(control->label) == label) return control.get();
  }
  return nullptr;
}

ClassicControl *ClassicPanel::controlOfType(ControlType type, int ordinal) const {
  for (const auto &control : controls_) {
    // The ordinal counts down only on controls of the wanted type, so 0 picks the first of that
    // type and a negative ordinal matches nothing.
    if (control->type == type && ordinal-- == 0) return control.get();
  }
  return nullptr;
}

int ClassicPanel::width() const {
  // At least two margins even with no controls. A requested width can widen the panel but never
  // shrink it below what the controls need.
  int fit = 2 * kPanelMargin;
  for (const auto &control : controls_) {
    fit = std::max(fit, control->box.x + control->box.w + kPanelMargin);
  }
  return std::max(fit, requestedWidth_.value_or(0));
}

int ClassicPanel::height() const {
  int fit = 2 * kPanelMargin;
  for (const auto &control : controls_) {
    fit = std::max(fit, control->box.y + control->box.h + kPanelMargin);
  }
  return std::max(fit, requestedHeight_.value_or(0));
}

void ClassicPanel::setPosition(int x, int y) {
  x_ = x;
  y_ = y;
}

void ClassicPanel::requestSize(std::optional<int> width, std::optional<int> height) {
  // A nullopt leaves the stored request untouched, so width and height can be requested
  // separately.
  if (width) requestedWidth_ = width;
  if (height) requestedHeight_ = height;
}

std::vector<std::string> ClassicPanel::listRows(const ClassicControl &list) const {
  std::vector<std::string> rows;
  // Without both callbacks the list has no rows. The count is clamped to 0..kMaxListRows, and a
  // null row name becomes an empty row.
  if (!list.count || !list.name) return rows;
  int count = std::clamp(list.count(list.handle(), list.userData), 0, kMaxListRows);
  for (int row = 0; row < count; ++row) {
    const char *name = list.name(list.handle(), list.userData, row);
    rows.emplace_back(name ? name : "");
  }
  return rows;
}

Image &ClassicPanel::canvas() {
  // Builds the image only while it is still 0×0, so drawing calls before the first render have a
  // surface. Otherwise the current pixels are kept.
  if (image_.width() == 0 && image_.height() == 0) {
    image_ = Image(width(), height(), kPanelBackground);
  }
  return image_;
}

void ClassicPanel::render() {
  // Each render starts from a fresh image at the panel's current size, discarding earlier drawing.
  image_ = Image(width(), height(), kPanelBackground);
  // By index: a draw callback may add controls.
  for (std::size_t i = 0; i < controls_.size(); ++i) renderControl(*controls_[i]);
}

void ClassicPanel::renderControl(ClassicControl &control) {
  Image &image = canvas();
  Rect hot = control.hotArea();
  drawOutline(image, control.box, kControlFrame);
  // Canvas controls keep the panel background; every other type gets the field background.
  image.fill(hot, control.type == ControlType::Canvas ? kPanelBackground : kFieldBackground);
  if (control.hasLabelLine()) {
    drawText(image, control.box, control.box.x + kFrame, control.box.y + kFrame, control.label,
             kTextColour);
  }
  switch (control.type) {
    case ControlType::Text:
      for (std::size_t i = 0; i < control.lines.size(); ++i) {
        drawText(image, hot, hot.x, hot.y + static_cast<int>(i) * kRowHeight, control.lines[i],
                 kTextColour);
      }
      break;
    case ControlType::ListBox: {
      // Row index -1 asks the name callback for the list's title.
      const char *title =
          control.name ? control.name(control.handle(), control.userData, -1) : nullptr;
      control.shownTitle = title ? title : "";
      // shownTitle and shownRows keep exactly what this render drew.
      control.shownRows = listRows(control);
      drawText(image, hot, hot.x + 1, hot.y + 1, control.shownTitle, kTextColour);
      // Rows past visibleRows are not drawn. Row r sits r+1 rows below the top, under the title,
      // and the row equal to value is highlighted.
      for (int row = 0; row < control.visibleRows && row < int(control.shownRows.size()); ++row) {
        Rgb colour = row == control.value ? paletteColour(LWP_COLOR_HILIGHT) : kTextColour;
        drawText(image, hot, hot.x + 1, hot.y + 1 + (row + 1) * kRowHeight, control.shownRows[row],
                 colour);
      }
      break;
    }
    case ControlType::Button:
      drawText(image, hot, hot.x + kButtonPadding / 2, hot.y + (hot.h - kTextHeight) / 2,
               control.label, kTextColour);
      break;
    case ControlType::String:
      drawText(image, hot, hot.x + 1, hot.y + (hot.h - kTextHeight) / 2, control.text, kTextColour);
      break;
    case ControlType::Canvas:
      break;
  }
  // The module's draw callback runs after the host's drawing, so its pixels land on top. draws
  // counts the renders of this control.
  if (control.draw) control.draw(control.handle(), control.userData, LWPAN_DRAW_NORMAL);
  ++control.draws;
}

void ClassicPanel::markOpen(int flags) {
  open_ = true;
  flags_ = flags;
  ++timesOpened_;
}

void ClassicPanel::markClosed(CloseReason reason) {
  open_ = false;
  closeReason_ = reason;
}

}  // namespace host::panels

/*
 * Writes a plain-text dump of a classic panel. A header line gives the serial, title, how many
 * times the panel was opened, the last close reason if any, and whether it is open now. After it
 * comes one line per control with its type, label and box. For Text, ListBox and String controls
 * that line also gives the text the control shows, each item quoted.
 */
#include "host/panels/classic_text.h"

#include <ostream>

#include "host/panels/text.h"

namespace host::panels {
namespace {

void printTexts(std::ostream &out, const std::vector<std::string> &texts) {
  // The first item gets two spaces and every later one " | ", so {"a", "b"} prints as  "a" | "b".
  const char *separator = "  ";
  for (const std::string &text : texts) {
    out << separator << '"' << visibleText(text) << '"';
    separator = " | ";
  }
}

void printControl(std::ostream &out, const ClassicControl &control) {
  out << "  " << toString(control.type) << "  \"" << visibleText(control.label) << "\"  "
      << control.box;
  switch (control.type) {
    case ControlType::Text:
      printTexts(out, control.lines);
      break;
    case ControlType::ListBox:
      printTexts(out, control.shownRows);
      break;
    case ControlType::String:
      // A String control has a single text, wrapped in a one-item list so it prints like the
      // others.
      printTexts(out, {control.text});
      break;
    default:
      break;
  }
  out << '\n';
}

}  // namespace

void printClassicPanel(std::ostream &out, const ClassicPanel &panel) {
  out << "Panel #" << panel.serial() << " \"" << panel.title() << "\" (opened "
      << panel.timesOpened() << (panel.timesOpened() == 1 ? " time" : " times");
  if (panel.closeReason()) out << ", last closed: " << toString(*panel.closeReason());
  if (panel.isOpen()) out << ", open";
  out << ")\n";
  // Controls print in the order controls() returns them.
  for (const auto &control : panel.controls()) printControl(out, *control);
}

}  // namespace host::panels

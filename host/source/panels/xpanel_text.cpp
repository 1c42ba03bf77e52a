/*
 * Writes a readable text dump of one panel. It prints a header line with the serial number,
 * whether the panel is a form or a view, and whether it is destroyed. Then it prints one line per
 * layout entry, indented by depth, for each group or control. Last come lines for unknown hints
 * and rejected hint lists. A control line is built from its value, its choices, its flags and its
 * state, and groups share the same state printer.
 */
#include "host/panels/xpanel_text.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace host::panels {
namespace {

// Two spaces per level plus one base level: depth 0 gives 2 spaces, and depth 2 gives 6.
void indent(std::ostream &out, int depth) {
  out << std::string(2 * (depth + 1), ' ');
}

void printValue(std::ostream &out, const XPanel &panel, const XControl &control) {
  // Controls without a value print nothing here, not even the data type.
  if (!control.hasValue) return;
  out << "  " << control.dataType << " = ";
  // A failing read costs only this control's value: the dump goes on with the next field and
  // entry.
  try {
    std::optional<Value> value = panel.value(control.id);
    if (value) {
      out << *value;
    } else {
      out << '-';
    }
    // Animation is asked for only for envelope controls on panels that are not forms. An empty
    // answer prints nothing.
    if (control.envelope && panel.kind() != LWXP_FORM) {
      if (std::optional<bool> animated = panel.animated(control.id)) {
        out << (*animated ? "  animated" : "  not animated");
      }
    }
  } catch (const std::invalid_argument &) {
    // This handler comes before the logic_error one because invalid_argument derives from it. An
    // invalid argument prints a bare '?', any other logic error prints its message too.
    out << '?';
  } catch (const std::logic_error &error) {  // the module handed something unusable
    out << "? (" << error.what() << ')';
  }
}

void printChoices(std::ostream &out, const XPanel &panel, const XControl &control) {
  if (!control.hasStaticChoices && !control.popCount) return;
  out << "  choices";
  // The first choice follows one space and later ones follow " | ", as in `choices "a" | "b"`.
  const char *separator = " ";
  for (const std::string &choice : panel.choices(control.id)) {
    out << separator << '"' << choice << '"';
    separator = " | ";
  }
}

void printState(std::ostream &out, const XPanel &panel, std::uint32_t id) {
  if (!panel.isEnabled(id)) {
    out << "  disabled";
    // The reason, when there is one, goes in parentheses after "disabled".
    std::string reason = panel.disabledReason(id);
    if (!reason.empty()) out << " (" << reason << ')';
  }
  if (!panel.isVisible(id)) out << "  hidden";
}

void printControl(std::ostream &out, const XPanel &panel, const XControl &control) {
  out << hexWord(control.id) << "  \"" << control.label << "\"  " << control.kind;
  printValue(out, panel, control);
  printChoices(out, panel, control);
  if (control.button) out << "  button";
  if (control.popCommand) out << "  command";
  if (control.draw) out << "  draws";
  if (control.config) out << "  config " << hexWord(*control.config);
  if (control.divider) out << "  divider";
  printState(out, panel, control.id);
}

void printGroup(std::ostream &out, const XPanel &panel, const XGroup &group) {
  out << "group " << hexWord(group.id) << "  \"" << group.label << '"';
  printState(out, panel, group.id);
}

void printHints(std::ostream &out, const XPanel &panel) {
  for (const UnknownHint &hint : panel.unknownHints()) {
    out << "  unknown hint " << hexWord(hint.tag);
    for (LWXPanelHint word : hint.arguments) out << ' ' << hexWord(word);
    for (LWXPanelHint word : hint.inlineList) out << ' ' << hexWord(word);
    out << '\n';
  }
  for (const std::string &error : panel.hintErrors()) out << "  rejected hints: " << error << '\n';
}

}  // namespace

// A header reads, for example, `XPanel #3 (view, destroyed)`.
void printXPanel(std::ostream &out, const XPanel &panel) {
  out << "XPanel #" << panel.serial() << " (" << (panel.kind() == LWXP_FORM ? "form" : "view")
      << (panel.destroyed() ? ", destroyed" : "") << ")\n";
  for (const LayoutEntry &entry : panel.layout()) {
    indent(out, entry.depth);
    if (entry.isGroup) {
      printGroup(out, panel, *panel.group(entry.id));
    } else {
      printControl(out, panel, *panel.control(entry.id));
    }
    out << '\n';
  }
  printHints(out, panel);
}

}  // namespace host::panels

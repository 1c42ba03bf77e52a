/*
 * Collects, for each module node in the editor, the text its panel shows on the control labelled
 * "Pattern Check". patternChecks activates each module node's interface to reach its panel through
 * the panel service. It then reads that control's string value and keys it by node name. Nodes
 * with no panel, or an empty check, are left out.
 */
#include "host/view/pattern_checks.h"

#include <variant>

#include <lwsdk/handler.h>
#include <lwsdk/module.h>

#include "host/nodes/module_node.h"
#include "host/panels/xpanel_service.h"

namespace host::view {
namespace {

// The label the module's panels give the line beside a name pattern.
constexpr std::string_view kPatternCheckLabel = "Pattern Check";

const panels::XPanel *panelOf(const nodes::ModuleNode &node) {
  const ModuleFile &module = node.module();
  // A module without the node interface class for this type has no panel to read.
  if (!module.find(LWNODE_ICLASS, node.typeName())) return nullptr;
  // The record is filled by the module's activation. Only its panel field is used afterwards.
  LWInterface record{node.instance(), nullptr};
  if (module.activate(LWNODE_ICLASS, node.typeName(), LWINTERFACE_VERSION_MIN, &record) !=
          AFUNC_OK ||
      !record.panel) {
    return nullptr;
  }
  const panels::XPanel *panel = panels::XPanelService::instance().find(record.panel);
  // A panel the service lists but has destroyed counts as none.
  return panel && !panel->destroyed() ? panel : nullptr;
}

std::string patternCheckOf(const panels::XPanel &panel) {
  for (const panels::XControl &control : panel.controls()) {
    // The first labelled control holding a string value wins; values of other kinds are skipped.
    if (control.label != kPatternCheckLabel || !control.hasValue) continue;
    const std::optional<panels::Value> value = panel.value(control.id);
    if (value && std::holds_alternative<std::string>(*value)) {
      return std::get<std::string>(*value);
    }
  }
  return {};
}

}  // namespace

std::map<std::string, std::string> patternChecks(const nodes::NodeEditor &editor) {
  std::map<std::string, std::string> checks;
  for (const nodes::Node *node : editor.nodes()) {
    if (node->kind() != nodes::Node::Kind::Module) continue;
    // The cast relies on Kind::Module nodes being ModuleNode objects.
    const panels::XPanel *panel = panelOf(static_cast<const nodes::ModuleNode &>(*node));
    if (!panel) continue;
    std::string check = patternCheckOf(*panel);
    if (!check.empty()) checks.emplace(node->name(), std::move(check));
  }
  return checks;
}

}  // namespace host::view

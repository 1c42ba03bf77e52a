/*
 * Turns a node's saved settings into short text lines, worded as the node's panel shows them.
 * nodeSettings picks the path by the node's dynamic type. A module node's saved blocks go to one
 * formatter, chosen by its type name: filter, boolean logic, light group, or else its CommentName
 * text. A native node lists each setting that no connected input overrides. Any other node, and
 * any module node with no saved data, gives an empty list.
 */
#include "host/explain/node_settings.h"

#include <cstdio>
#include <utility>

#include "explain_parts.h"
#include "host/nodes/module_node.h"
#include "host/nodes/native_nodes.h"

namespace host::explain {
namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Components are joined by single spaces, so a three-component value 1, 0.5, 0 gives "1 0.5 0". A
// value with no components gives an empty string.
std::string valueText(const nodes::TypedValue &value) {
  std::string joined;
  for (int c = 0; c < value.componentCount(); ++c) {
    joined += (c ? " " : "") + number(value.component(c));
  }
  return joined;
}

// A check box counts as on only when its stored number is exactly 1. Any other number, 2 for
// instance, reads as off.
bool on(const std::vector<blocks::Block> &data, const char *token) {
  return numberIn(findBlock(data, token)) == 1;
}

// Lines follow the panel's order: Pass Through, then the kind with its pattern and children flag,
// then the Logic operation, then Invert.
std::vector<std::string> filterSettings(const std::vector<blocks::Block> &data) {
  std::vector<std::string> lines;
  if (on(data, "PassThrough")) lines.push_back("Pass Through");
  const int kind = int(numberIn(findBlock(data, "FilterType")));
  const blocks::Block *filter = findBlock(data, "Filter");
  // The filter's own settings sit inside a "Filter" block when there is one. Otherwise they are
  // read from the node's top-level blocks.
  const std::vector<blocks::Block> settings = filter ? childBlocks(*filter) : data;
  std::string line = selectionKindName(kind);
  const std::string pattern = textIn(findBlock(settings, "FilterString"));
  if (!pattern.empty()) line += " " + quoted(pattern);
  if (on(settings, "IncludeChildren")) line += ", with children";
  lines.push_back(line);
  // Slot 0 is never printed, because operation 0 means no Logic line. The range check keeps any
  // other value from indexing past the table.
  static const char *const kOperations[] = {"", "AND", "OR", "XOR"};
  const int operation = int(numberIn(findBlock(data, "LogicOperation")));
  if (operation >= 1 && operation <= 3) {
    lines.push_back(std::string("then ") + kOperations[operation] + " Logic");
  }
  if (on(data, "Invert")) lines.push_back("Invert Filter");
  return lines;
}

std::vector<std::string> logicSettings(const std::vector<blocks::Block> &data) {
  const int operation = int(numberIn(findBlock(data, "Operation")));
  // Every operation other than 1 or 2 is shown as AND, including unknown values such as 7.
  std::vector<std::string> lines{std::string("Operation ") + (operation == 1   ? "OR"
                                                              : operation == 2 ? "XOR"
                                                                               : "AND")};
  if (on(data, "Invert")) lines.push_back("Invert");
  return lines;
}

// A light group's filter as its panel shows it.
std::vector<std::string> lightFilter(const std::vector<blocks::Block> &data) {
  const int kind = int(numberIn(findBlock(data, "FilterType")));
  const blocks::Block *filter = findBlock(data, "Filter");
  const std::vector<blocks::Block> settings = filter ? childBlocks(*filter) : data;
  // Kind 1 lists the "Item" text of every "Items" block, in saved order.
  if (kind == 1) {
    std::vector<std::string> listed;
    for (const blocks::Block *entry : blocksNamed(settings, "Items")) {
      listed.push_back(textIn(findBlock(childBlocks(*entry), "Item")));
    }
    return {"Light List " + nameList(listed)};
  }
  // Kinds 2 and 3 show a pattern. Every other kind, 0 included, is reported as no filter.
  const char *name = kind == 2 ? "Light Name " : kind == 3 ? "Light Comment " : nullptr;
  if (!name) return {"no filter"};
  return {name + quoted(textIn(findBlock(settings, "FilterString")))};
}

// The comment node's name field as its panel labels it, so that an artist
// finds on the panel the words the graph shows.
std::string commentNameLabel(const std::string &server) {
  // Only these four type names get a specific label. Any other type falls back to "Comment Name".
  static const std::pair<const char *, const char *> kLabels[] = {
      {"veskGetScalarComment", "Scalar Comment Name"},
      {"veskGetIntegerComment", "Integer Comment Name"},
      {"veskGetVectorComment", "Vector Comment Name"},
      {"veskGetColourComment", "Colour Comment Name"},
  };
  for (const auto &[type, label] : kLabels) {
    if (server == type) return label;
  }
  return "Comment Name";
}

// Filter, logic and light-group types are matched first. Any other module type is described only
// by its CommentName text, and gives no lines when that text is empty.
std::vector<std::string> moduleSettings(const nodes::ModuleNode &node) {
  const std::vector<blocks::Block> data = savedData(node);
  if (data.empty()) return {};
  const std::string &server = node.typeName();
  if (server == "veskFilter") return filterSettings(data);
  if (server == "veskBoolLogic") return logicSettings(data);
  if (server == "veskLightGroup" || server == "veskGlobalLightGroup") {
    // With Pass Through on, the group's filter is not described at all.
    if (on(data, "PassThrough")) return {"Pass Through"};
    return lightFilter(data);
  }
  const std::string comment = textIn(findBlock(data, "CommentName"));
  if (!comment.empty()) return {commentNameLabel(server) + " " + quoted(comment)};
  return {};
}

std::vector<std::string> nativeSettings(const nodes::NativeNode &node) {
  std::vector<std::string> lines;
  const std::size_t inputs = node.type().inputs.size();
  for (std::size_t i = 0; i < node.settings().size(); ++i) {
    // Settings are paired with inputs by index, up to the type's input count. A connected input
    // overrides its setting, so that setting is left out. Settings past the input count have no
    // input and are always listed.
    if (i < inputs && i < node.inputs().size() && node.inputs()[i]->isConnected()) continue;
    const nodes::NativeSetting &setting = node.settings()[i];
    lines.push_back(setting.name + " " + valueText(setting.value));
  }
  return lines;
}

}  // namespace

std::vector<std::string> nodeSettings(const nodes::Node &node) {
  // dynamic_cast chooses the formatter. A node that is neither kind falls through to the empty
  // list.
  if (const auto *module = dynamic_cast<const nodes::ModuleNode *>(&node)) {
    return moduleSettings(*module);
  }
  if (const auto *native = dynamic_cast<const nodes::NativeNode *>(&node)) {
    return nativeSettings(*native);
  }
  return {};
}

}  // namespace host::explain

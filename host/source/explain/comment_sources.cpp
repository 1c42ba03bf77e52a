// Comment nodes: the value each gives an object, from the node through the
// graph, and the comment line it came from. Lines are read as docs/nodes.md
// documents them; the line named as the source is the one whose value is
// the value the node gave, so the node's own name rule decides, not ours.
#include <algorithm>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>

#include "explain_parts.h"

namespace host::explain {
namespace {

struct CommentKind {
  const char *server;
  char letter;
};
constexpr CommentKind kKinds[] = {{"veskGetScalarComment", 's'},
                                  {"veskGetIntegerComment", 'i'},
                                  {"veskGetVectorComment", 'v'},
                                  {"veskGetColourComment", 'c'}};

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

struct Setting {
  bool inherits = false;
  char letter = 0;
  std::string name;
  std::vector<double> value;
};

// "#s:gloss=0.8;" and "*c:tint=1,0.9,0.8;"; nothing for other lines.
std::optional<Setting> parseLine(const std::string &text) {
  const std::string line = trimmed(text);
  Setting setting;
  std::size_t marker = line.find('#');
  if (marker == std::string::npos) {
    marker = line.find('*');
    if (marker == std::string::npos) return std::nullopt;
    setting.inherits = true;
  }
  const std::size_t colon = line.find(':'), equals = line.find('='), end = line.find(';');
  if (end == std::string::npos || !(marker < colon && colon < equals && equals < end)) {
    return std::nullopt;
  }
  const std::string type = trimmed(line.substr(marker + 1, colon - marker - 1));
  if (type.empty()) return std::nullopt;
  setting.letter = std::tolower(type.front(), std::locale::classic());
  setting.name = trimmed(line.substr(colon + 1, equals - colon - 1));
  std::istringstream parts(line.substr(equals + 1, end - equals - 1));
  std::string part;
  while (std::getline(parts, part, ',')) {
    std::istringstream number(part);
    double value = 0;
    number >> value;
    setting.value.push_back(value);
  }
  return setting;
}

// A line's value as the node reads it: missing parts are 0.
bool sameValue(const std::vector<double> &line, const std::vector<double> &given) {
  for (std::size_t i = 0; i < given.size(); ++i) {
    const double expected = i < line.size() ? line[i] : 0.0;
    if (std::fabs(expected - given[i]) > 1e-4 * std::max(1.0, std::fabs(given[i]))) return false;
  }
  return !given.empty();
}

// The last line of `item` of that type (inheriting ones only when asked)
// whose value is `value`; 0 when none, else its number from 1.
int sourceLine(const scene::Item &item, char letter, bool inheritingOnly,
               const std::vector<double> &value) {
  int found = 0;
  for (std::size_t i = 0; i < item.comments.size(); ++i) {
    const auto setting = parseLine(item.comments[i]);
    if (!setting || setting->letter != letter || (inheritingOnly && !setting->inherits)) continue;
    if (sameValue(setting->value, value)) found = int(i + 1);
  }
  return found;
}

std::string sourceOf(const scene::Scene &scene, const scene::Item &item, char letter,
                     const std::vector<double> &value) {
  if (int line = sourceLine(item, letter, false, value)) {
    return "own comment line " + std::to_string(line);
  }
  for (const scene::Item *at = scene.item(item.parent); at; at = scene.item(at->parent)) {
    if (at->type != scene::ItemType::Object) return "default (lights and cameras pass nothing on)";
    if (int line = sourceLine(*at, letter, true, value)) {
      return "inherited from " + quoted(at->name) + " line " + std::to_string(line);
    }
  }
  return "default";
}

}  // namespace

std::vector<CommentValue> commentValues(const ExplainedFrame &frame, const nodes::NodeEditor &graph,
                                        const ObjectProbe &object) {
  std::vector<CommentValue> values;
  if (object.surfaces.empty()) return values;
  const shading::Sample sample = frame.sampleOn(object.surfaces.front().triangles.front());
  for (const nodes::Node *node : graph.nodes()) {
    if (node->kind() != nodes::Node::Kind::Module || node->outputs().empty()) continue;
    for (const CommentKind &kind : kKinds) {
      if (node->typeName() != kind.server) continue;
      const auto &module = static_cast<const nodes::ModuleNode &>(*node);
      CommentValue entry;
      entry.node = node->name();
      entry.name = textIn(findBlock(savedData(module), "CommentName"));
      const nodes::TypedValue value = evaluateAt(frame, sample, *node->outputs().front());
      for (int i = 0; i < value.componentCount(); ++i) entry.value.push_back(value.component(i));
      entry.source = sourceOf(frame.scene(), *object.item, kind.letter, entry.value);
      values.push_back(std::move(entry));
    }
  }
  return values;
}

}  // namespace host::explain

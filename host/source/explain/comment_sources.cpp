// Comment nodes: the value each gives an object, from the node through the
// graph, and the comment line it came from. The host finds that line on its
// own, by the setting's name as the node's name field picks it (a pattern),
// and reads its value as the artist's guide describes (docs/guide.md, "Values
// in item comments"); the line is named as the source only when that value is
// the one the node gave.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "explain_parts.h"
#include "name_pattern.h"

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

constexpr const char *kBlanks = " \t\r";

std::string trimmed(const std::string &text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

struct Setting {
  bool inherits = false;
  char letter = 0;
  std::string name;
  std::string value;  // the text between "=" and ";"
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
  setting.letter = lowered(type.front());
  setting.name = trimmed(line.substr(colon + 1, equals - colon - 1));
  setting.value = line.substr(equals + 1, end - equals - 1);
  return setting;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The longest number at the start of `text`, after spaces: a sign, digits
// with (unless `whole`) one point, and an exponent only when digits follow
// its "e". Empty when the text does not start with a number.
std::string numberPrefix(const std::string &text, bool whole) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  const std::size_t begin = at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  for (; at < text.size() && isDigit(text[at]); ++at) ++digits;
  if (!whole && at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && isDigit(text[at]); ++at) ++digits;
  }
  if (digits == 0) return {};
  if (!whole && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    std::size_t end = exponent;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (end > exponent) at = end;
  }
  return text.substr(begin, at - begin);
}

double readScalar(const std::string &text) {
  const std::string number = numberPrefix(text, false);
  if (number.empty()) return 0.0;
  // strtod of a plain C-locale number; past the largest double it gives
  // infinity, which becomes the largest double as the node reads it.
  const double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) {
    return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  }
  return value;
}

double readInteger(const std::string &text) {
  std::string number = numberPrefix(text, true);
  if (number.empty()) return 0.0;
  const bool negative = number.front() == '-';
  if (number.front() == '+' || number.front() == '-') number.erase(0, 1);
  std::int64_t value = 0;
  for (const char c : number) {
    value = value * 10 + (c - '0');
    if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) break;
  }
  if (negative) value = -value;
  value = std::max<std::int64_t>(value, std::numeric_limits<std::int32_t>::min());
  value = std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max());
  return double(value);
}

// A line's value as the node of that kind reads it.
std::vector<double> readValue(char letter, const std::string &text) {
  if (letter == 's') return {readScalar(text)};
  if (letter == 'i') return {readInteger(text)};
  std::vector<double> triple(3, 0.0);
  std::size_t start = 0;
  for (double &part : triple) {
    if (start > text.size()) break;
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    part = readScalar(text.substr(start, comma - start));
    start = comma + 1;
  }
  return triple;
}

bool sameValue(const std::vector<double> &a, const std::vector<double> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double scale = std::max({1.0, std::fabs(a[i]), std::fabs(b[i])});
    if (!(std::fabs(a[i] - b[i]) <= 1e-6 * scale)) return false;
  }
  return true;
}

std::string numbers(const std::vector<double> &values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%.6g", values[i]);
    text += (i ? " " : "") + std::string(number);
  }
  return text;
}

// The last of the item's lines that sets the named value (only inheriting
// ones when asked); 0 when none, else its number from 1.
int lastLine(const scene::Item &item, char letter, const std::string &pattern, bool inheriting,
             Setting &found) {
  int number = 0;
  for (std::size_t i = 0; i < item.comments.size(); ++i) {
    const auto setting = parseLine(item.comments[i]);
    if (!setting || setting->letter != letter || (inheriting && !setting->inherits) ||
        !patternMatches(pattern, setting->name)) {
      continue;
    }
    found = *setting;
    number = int(i + 1);
  }
  return number;
}

// Where the value comes from as the node walks the scene: down from each
// object at the top level; an item's own line wins over what it inherits,
// the later of two lines wins, and an item passes on its last inheriting
// line or else what it inherited.
struct Source {
  std::string words;
  std::optional<Setting> line;  // none: the default
};
Source sourceOf(const scene::Scene &scene, const scene::Item &item, char letter,
                const std::string &pattern) {
  const std::vector<const scene::Item *> chain = lineage(scene, item);
  const scene::Item &top = *chain.back();
  if (top.type != scene::ItemType::Object) {
    return {"default (" + quoted(top.name) + ", above it, is a " +
                (top.type == scene::ItemType::Light ? "light" : "camera") +
                ": comments under it are not read)",
            std::nullopt};
  }
  Setting setting;
  if (int line = lastLine(item, letter, pattern, false, setting)) {
    return {"own comment line " + std::to_string(line), setting};
  }
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (int line = lastLine(*chain[i], letter, pattern, true, setting)) {
      // A light between objects passes its lines on; say so, since lights
      // are otherwise not read.
      const std::string kind = chain[i]->type == scene::ItemType::Light ? "light " : "";
      return {"inherited from " + kind + quoted(chain[i]->name) + " line " + std::to_string(line),
              setting};
    }
  }
  return {"default", std::nullopt};
}

}  // namespace

std::vector<CommentValue> commentValues(const ExplainedFrame &frame, const nodes::NodeEditor &graph,
                                        const ObjectProbe &object) {
  std::vector<CommentValue> values;
  if (object.surfaces.empty()) return values;
  const shading::Sample sample = sampleAt(frame, object.surfaces.front().polygons.front());
  for (const nodes::Node *node : graph.nodes()) {
    if (node->kind() != nodes::Node::Kind::Module || node->outputs().empty()) continue;
    for (const CommentKind &kind : kKinds) {
      if (node->typeName() != kind.server) continue;
      const auto &module = static_cast<const nodes::ModuleNode &>(*node);
      CommentValue entry;
      entry.node = node->name();
      entry.server = kind.server;
      entry.name = textIn(findBlock(savedData(module), "CommentName"));
      const nodes::TypedValue value = evaluateAt(frame, sample, *node->outputs().front());
      for (int i = 0; i < value.componentCount(); ++i) entry.value.push_back(value.component(i));
      const Source source = sourceOf(frame.scene(), *object.item, kind.letter, trimmed(entry.name));
      entry.source = source.words;
      if (source.line) {
        const std::vector<double> read = readValue(kind.letter, source.line->value);
        if (!sameValue(read, entry.value)) {
          entry.explained = false;
          entry.source = "the module gives " + numbers(entry.value) +
                         "; no source could be worked out: " + source.words + " reads " +
                         numbers(read);
        }
      }
      values.push_back(std::move(entry));
    }
  }
  return values;
}

}  // namespace host::explain

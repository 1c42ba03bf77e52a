// The selection nodes' verdicts, each taken from the node itself through the
// graph, and their reasons: claims the host works out on its own from the
// node's saved settings and the scene, which must give the module's answer
// when combined as the node combines them (host/explain/reasoning.h).
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <variant>
#include "host/scene/channels.h"
#include "host/scene/object_file.h"

#include "explain_parts.h"
#include "host/explain/reasoning.h"
#include "name_pattern.h"

namespace host::explain {
namespace {

// These are the values of the saved "FilterType". 0, or any value not listed, means no filter.
// selectionKindName's table is indexed by the same numbers.
enum FilterKind {
  kSurfaceName = 1,
  kItemName = 2,
  kObjectName = 3,
  kWeightMap = 4,
  kItemComment = 5,
  kSurfaceObjectList = 6,
  kSurfaceSceneList = 7,
  kItemList = 8,
};

// A value counts as true when it is set and its first component is nonzero, so 0.5 is true. An
// unset or empty value is false.
bool isTrue(const nodes::TypedValue &value) {
  return value.isSet() && value.componentCount() > 0 && value.component(0) != 0;
}

std::string decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// An input's value for the sample: the connected node's output, or the
// given value when nothing is connected.
struct InputValue {
  bool value = false;
  std::string from;  // the feeding node's name; "" when unconnected
  bool connected() const { return !from.empty(); }
};
InputValue inputAt(const ExplainedFrame &frame, const shading::Sample &sample,
                   const nodes::Node &node, const char *name, bool unconnected) {
  const nodes::Input *input = node.input(name);
  if (!input || !input->isConnected()) return {unconnected, {}};
  return {isTrue(evaluateAt(frame, sample, *input->source())), input->source()->node().name()};
}

std::string describeInput(const char *name, const InputValue &input) {
  // A connected input adds the feeding node's name after the 0 or 1.
  std::string text = std::string(name) + " = " + (input.value ? "1" : "0");
  if (input.connected()) text += " (from " + quoted(input.from) + ")";
  return text;
}

// A Filter's Logic input: unconnected, it counts as 1, which the reader
// does not see on the graph.
std::string describeLogic(const InputValue &input) {
  return describeInput("Logic", input) + (input.connected() ? "" : " (not connected: its default)");
}

// Where the node's Invert comes from: a connected "Invert" input wins over
// the panel's check box, as the node reads it.
void addInvert(Reasoning &reasoning, const InputValue &input, bool checkBox, const char *box) {
  if (input.connected()) {
    if (input.value) {
      reasoning.invert("inverted by the Invert input (1, from " + quoted(input.from) + ")", true);
    } else if (checkBox) {
      reasoning.invert("not inverted: the Invert input is 0 (from " + quoted(input.from) +
                           ") and overrides \"" + box + "\"",
                       false);
    }
  } else if (checkBox) {
    reasoning.invert("inverted", true);
  }
}

std::string joined(const std::vector<std::string> &parts, std::size_t from = 0) {
  std::string text;
  // Claims from index `from` on are joined with "; ". A `from` at or past the end gives an empty
  // string.
  for (std::size_t i = from; i < parts.size(); ++i) text += (i > from ? "; " : "") + parts[i];
  return text;
}

// What the filter kind found, in the host's own reading of the scene.
struct Finding {
  Finding(std::string words, bool found, std::string note = {})
      : words(std::move(words)), found(found), note(std::move(note)) {}

  std::string words;
  bool found = false;
  std::string note;  // said before it, e.g. a count; the verdict does not rest on it
};

// The polygon count of a weight map filter as the node's result shows it:
// the filter's own test, turned over when Invert is all that follows it.
std::string polygonCount(std::size_t passing, std::size_t polygons, const std::string &mapName,
                         int operation, bool inverted) {
  // With a Logic operation of 1 to 3, the count covers only the filter's own test, before Logic
  // and Invert. Otherwise Invert turns it over, so 3 of 10 passing reads as 7 of 10 once inverted.
  const std::string of = " of " + std::to_string(polygons) + " polygons";
  std::string text =
      std::to_string(passing) + of + " pass the weight test (weight map " + quoted(mapName) + ")";
  if (operation >= 1 && operation <= 3) return text + ", before Logic and Invert";
  if (inverted) text += ", so " + std::to_string(polygons - passing) + of + " pass once inverted";
  return text;
}

// The filter's own blocks: inside "Filter", or (older scenes) beside the
// node's own blocks.
std::vector<blocks::Block> filterSettings(const std::vector<blocks::Block> &data) {
  // The first "Filter" block wins. Without one, the node's own blocks are the settings.
  for (const blocks::Block &block : data) {
    if (block.token == "Filter") return childBlocks(block);
  }
  return data;
}

// The last path component, extension kept: how the module names an
// object file in a surface list.
std::string fileNamePart(const std::string &path) {
  // Either separator counts, so "C:\obj/box.lwo" gives "box.lwo". A path with no separator is
  // returned whole.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameSurfaceName(const std::string &stored, const std::string &name) {
  // Lengths must match and bytes must match exactly, case included. The one exception is that '/'
  // and '\' stand for each other, so "Metal/Rust" equals "Metal\Rust".
  return std::equal(stored.begin(), stored.end(), name.begin(), name.end(), [](char a, char b) {
    const bool aSep = a == '/' || a == '\\', bSep = b == '/' || b == '\\';
    return a == b || (aSep && bSep);
  });
}

std::vector<std::string> textsOf(const std::vector<blocks::Block> &settings,
                                 std::initializer_list<const char *> tokens) {
  std::vector<std::string> texts;
  for (const blocks::Block &block : settings) {
    for (const char *token : tokens) {
      if (block.token == token) texts.push_back(textIn(&block));
    }
  }
  return texts;
}

// The user name of the first of the scene's objects that loads `file`;
// empty when none does (a null).
std::string objectNameOf(const scene::Scene &scene, const std::string &file) {
  if (file.empty()) return {};
  // The first object item loading the same file supplies the name. Two items loading one file
  // therefore share an object name.
  for (const scene::Item *object : scene.objectItems()) {
    if (object->objectFile == file) return object->name;
  }
  return {};
}

// Item filters pick object items; Include Children adds what lies below.
// The first of the item and (with Include Children) its parents that `picks`.
template <class Picks>
const scene::Item *pickedInLineage(const std::vector<const scene::Item *> &chain, Picks picks) {
  // The chain holds the item first, then its parents, with a parent's index equal to its number of
  // generations up. Non-object items never pick, but the walk goes on past them to objects higher
  // up.
  for (const scene::Item *at : chain) {
    if (at->type == scene::ItemType::Object && picks(*at)) return at;
  }
  return nullptr;
}

// "parent", "grandparent", ... for the item `generations` above.
std::string ancestorWord(std::size_t generations) {
  // Any count beyond 3 is spelled out, so 4 gives "ancestor 4 levels up".
  if (generations == 1) return "parent";
  if (generations == 2) return "grandparent";
  if (generations == 3) return "great-grandparent";
  return "ancestor " + std::to_string(generations) + " levels up";
}

// The item itself by its name, or which ancestor of it `at` is.
std::string whose(const std::vector<const scene::Item *> &chain, const scene::Item *at) {
  // `at` is expected to be one of the chain's entries. Its index is the number of generations
  // above the item.
  const std::size_t generations =
      std::size_t(std::find(chain.begin(), chain.end(), at) - chain.begin());
  if (generations == 0) return quoted(at->name);
  return ancestorWord(generations) + " " + quoted(at->name);
}

std::string typeWord(scene::ItemType type) {
  return type == scene::ItemType::Light ? "light" : "camera";
}

// The filters walk object items only, and a light or camera above the item
// hands nothing down: said where the reader could think otherwise.
std::string notLookedAt(const std::vector<const scene::Item *> &chain) {
  std::vector<std::string> skipped;
  // The walk starts at 1, so the item itself is never listed. Names are joined as "a, b and c".
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (chain[i]->type != scene::ItemType::Object) {
      skipped.push_back(typeWord(chain[i]->type) + " " + quoted(chain[i]->name));
    }
  }
  if (skipped.empty()) return {};
  std::string names;
  for (std::size_t i = 0; i < skipped.size(); ++i) {
    if (i) names += i + 1 == skipped.size() ? " and " : ", ";
    names += skipped[i];
  }
  return ", not looking at " + names + " above it: the filter picks objects only";
}

Finding itemPatternFinding(const scene::Scene &scene, int kind, const std::string &pattern,
                           const std::vector<const scene::Item *> &chain) {
  const scene::Item &item = *chain.front();
  // Include Children is read back from the chain's length. An item with the option on but no
  // parents is worded as if the option were off.
  const bool children = chain.size() > 1;
  if (kind == kItemName) {
    const scene::Item *at = pickedInLineage(
        chain, [&](const scene::Item &i) { return patternMatches(pattern, i.name); });
    if (at) {
      return {(at == &item ? "item name " + quoted(item.name) : whose(chain, at) + "'s item name") +
                  " matches " + quoted(pattern),
              true};
    }
    return {children ? "neither item name " + quoted(item.name) +
                           " nor a parent object's matches " + quoted(pattern) + notLookedAt(chain)
                     : "item name " + quoted(item.name) + " does not match " + quoted(pattern),
            false};
  }
  if (kind == kObjectName) {
    // An item with no object file gets an empty name, so it can never match.
    const scene::Item *at = pickedInLineage(chain, [&](const scene::Item &i) {
      const std::string name = objectNameOf(scene, i.objectFile);
      return !name.empty() && patternMatches(pattern, name);
    });
    if (at) {
      return {(at == &item ? "" : whose(chain, at) + "'s ") + "object name " +
                  quoted(objectNameOf(scene, at->objectFile)) + " matches " + quoted(pattern),
              true};
    }
    const std::string own = objectNameOf(scene, item.objectFile);
    std::string words = own.empty()
                            ? quoted(item.name) + " loads no object file"
                            : "object name " + quoted(own) + " does not match " + quoted(pattern);
    if (children) words += ", nor does a parent object's" + notLookedAt(chain);
    return {words, false};
  }
  // Item Comment.
  std::string matchedLine;
  // The lambda stops at the first matching line, so matchedLine holds that line of the first item
  // that picks.
  const scene::Item *at = pickedInLineage(chain, [&](const scene::Item &i) {
    for (const std::string &line : i.comments) {
      if (patternMatches(pattern, line)) {
        matchedLine = line;
        return true;
      }
    }
    return false;
  });
  if (at) {
    return {"comment line " + quoted(matchedLine) + " of " + whose(chain, at) + " matches " +
                quoted(pattern),
            true};
  }
  std::vector<std::string> lines;
  // Lines are gathered only from object items, listing exactly what was tried against the pattern.
  for (const scene::Item *i : chain) {
    if (i->type != scene::ItemType::Object) continue;
    lines.insert(lines.end(), i->comments.begin(), i->comments.end());
  }
  const std::string whom = quoted(item.name) + (children ? " or its parent objects" : "");
  if (lines.empty()) {
    return {"no comment line of " + whom + " to match " + quoted(pattern) + ": there are none" +
                notLookedAt(chain),
            false};
  }
  return {"no comment line of " + whom + " matches " + quoted(pattern) +
              " (lines: " + nameList(lines) + ")" + notLookedAt(chain),
          false};
}

// The number of `item` among the listed items, counted in scene order.
std::size_t entryInSceneOrder(const scene::Scene &scene, const std::vector<std::string> &listed,
                              const scene::Item &item) {
  // Counts scene items whose names are listed, up to and including `item`. With list {"B", "A"},
  // scene order A, B, C and item B, the result is 2. If `item` is never reached, the total count
  // of listed items is returned.
  std::size_t number = 0;
  for (const auto &known : scene.items()) {
    if (std::find(listed.begin(), listed.end(), known->name) == listed.end()) continue;
    ++number;
    if (known.get() == &item) break;
  }
  return number;
}

Finding itemListFinding(const scene::Scene &scene, const std::vector<blocks::Block> &settings,
                        const std::vector<const scene::Item *> &chain) {
  const scene::Item &item = *chain.front();
  std::vector<std::string> listed;
  // An entry whose item was deleted: the module saves it as "(none)", id 0.
  std::size_t deleted = 0;
  // Each "Items" block adds one entry. It counts as deleted only when its text is "(none)" and its
  // ItemID is 0. The default of -1 keeps an entry with no ItemID from counting.
  for (const blocks::Block &block : settings) {
    if (block.token != "Items") continue;
    const auto &reference = childBlocks(block);
    listed.push_back(textIn(findBlock(reference, "Item")));
    deleted += listed.back() == "(none)" && numberIn(findBlock(reference, "ItemID"), -1) == 0;
  }
  const std::string gone = deleted == 0 ? ""
                                        : ", " + std::to_string(deleted) +
                                              " of them for an item deleted since (\"(none)\")";
  // The walk goes from the item upward, and the first listed name wins. Unlike the pattern kinds,
  // names here are compared exactly and on every item in the chain, lights and cameras included.
  for (const scene::Item *at : chain) {
    if (std::find(listed.begin(), listed.end(), at->name) != listed.end()) {
      return {whose(chain, at) + " is entry " +
                  std::to_string(entryInSceneOrder(scene, listed, *at)) +
                  " of the item list, in scene order",
              true};
    }
  }
  return {quoted(item.name) + (chain.size() > 1 ? " and its parents are" : " is") +
              " not among the item list's " + std::to_string(listed.size()) + " entries" + gone,
          false};
}

// The module keeps a surface list as a set of names: entries count in the
// order of their bytes, "Glass" before "Rust" however the user wrote them.
Finding sceneListFinding(const std::vector<blocks::Block> &settings, const std::string &surface) {
  std::vector<std::string> listed = textsOf(settings, {"Surface", "Surfaces"});
  // Sorting and removing duplicates mirror the module's set. "Rust", "Glass", "Rust" becomes
  // "Glass", "Rust", so Rust is entry 2.
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  const auto entry = std::find(listed.begin(), listed.end(), surface);
  if (entry != listed.end()) {
    return {"surface " + quoted(surface) + " is entry " +
                std::to_string(entry - listed.begin() + 1) + " of the surface list, sorted by name",
            true};
  }
  return {"surface " + quoted(surface) + " is not among the surface list's " +
              std::to_string(listed.size()) + " entries",
          false};
}

// Surface List (by Object): entries name an object file by its name alone
// (the path's last part), so every object loaded from a file of that name
// shares the entry; the surfaces it lists are those of the first such
// object file in the scene.
Finding objectListFinding(const scene::Scene &scene, const std::vector<blocks::Block> &settings,
                          const scene::Item &item, const std::string &surface) {
  // `key` is the item's file name without its path. firstFile is the first object item in scene
  // order with that same file name, and its surfaces are the ones the entry can list.
  const std::string key = fileNamePart(item.objectFile);
  std::string firstFile;
  for (const scene::Item *object : scene.objectItems()) {
    if (fileNamePart(object->objectFile) == key) {
      firstFile = object->objectFile;
      break;
    }
  }
  std::vector<std::string> keys;
  for (const blocks::Block &entry : settings) {
    if (entry.token != "Object") continue;
    const std::vector<blocks::Block> inside = childBlocks(entry);
    const std::string name = textIn(findBlock(inside, "Name"));
    keys.push_back(name);
    // Entries with another name only go into the list of keys for the failure text. An empty key
    // never matches. The first matching entry decides and returns.
    if (name != key || key.empty()) continue;
    std::vector<std::string> listed;
    // Each listed text is matched against firstFile's surfaces, with either separator accepted.
    // Texts matching no surface drop out, and matches take the scene's spelling.
    for (const std::string &text : textsOf(inside, {"Surface", "Surfaces"})) {
      for (const scene::Surface *known : scene.surfaces()) {
        if (known->objectFile == firstFile && sameSurfaceName(text, known->name)) {
          listed.push_back(known->name);
        }
      }
    }
    // The probed surface's name must equal one of those scene names exactly.
    const bool found = std::find(listed.begin(), listed.end(), surface) != listed.end();
    return {"the entry for object file name " + quoted(key) + " lists " + nameList(listed) +
                (found ? ", surface " + quoted(surface) + " among them"
                       : ", not surface " + quoted(surface)),
            found};
  }
  return {"no entry names object file name " + quoted(key) + " (entries: " + nameList(keys) + ")",
          false};
}

// The weight map's value at a polygon's probe point, blended over the
// corners of the triangle that holds it, as the sample's vertex slots are;
// unset when the map or a corner's value is missing.
struct Weight {
  bool found = false;
  double value = 0;
  std::string missing;  // why there is none
};
Weight weightAt(const ExplainedFrame &frame, const scene::Item &item, const PolygonProbe &probe,
                const std::string &mapName) {
  const render::Geometry &geometry = frame.renderScene().geometry;
  const scene::ObjectFile *file = frame.scene().objectFile(item.objectFile);
  // A missing object file or an empty map name also gives no map.
  const scene::VertexMap *map =
      file && !mapName.empty() ? file->mesh.findMap(LWVMAP_WGHT, mapName) : nullptr;
  if (!map) return {false, 0, "the object has no weight map " + quoted(mapName)};
  const render::Triangle &triangle = geometry.triangle(probe.triangle);
  // These are barycentric weights: b1 and b2 go to the second and third corners, and the first
  // corner gets the rest. b1 = 0.2 and b2 = 0.3 give 0.5, 0.2, 0.3.
  const double weights[3] = {1.0 - double(probe.b1) - double(probe.b2), double(probe.b1),
                             double(probe.b2)};
  Weight weight{true, 0, {}};
  for (int k = 0; k < 3; ++k) {
    // The mesh point index is the render vertex index less the triangle's firstVertex.
    const std::uint32_t point = triangle.vertices[k] - triangle.firstVertex;
    const std::vector<float> *values = nullptr;
    // A per-polygon value for this polygon and point takes precedence over the point's shared
    // value. An empty value list counts as no value.
    if (auto on = map->polygonValues.find({probe.polygon, point});
        on != map->polygonValues.end() && !on->second.empty()) {
      values = &on->second;
    } else if (auto at = map->pointValues.find(point);
               at != map->pointValues.end() && !at->second.empty()) {
      values = &at->second;
    }
    if (!values) {
      return {false, 0,
              "at the polygon's centre, the corner of its triangle at mesh point " +
                  std::to_string(point) + " has no value in the map"};
    }
    // Only the map's first component is blended.
    weight.value += double((*values)[0]) * weights[k];
  }
  return weight;
}

// The threshold in force at a sample: the "weightThreshold" input when it
// is connected, else the panel's value at the frame's time.
struct Threshold {
  double value = 0.5;
  std::string from;  // "", " (animated)" or " (from \"Node\")"
};
Threshold thresholdAt(const ExplainedFrame &frame, const shading::Sample &sample,
                      const nodes::Node &node, const std::vector<blocks::Block> &settings) {
  // A connected threshold is evaluated at this sample. If it is unset or empty, 0 is used, so
  // every found weight passes.
  if (const nodes::Input *input = node.input("weightThreshold"); input && input->isConnected()) {
    const nodes::TypedValue value = evaluateAt(frame, sample, *input->source());
    return {value.isSet() && value.componentCount() > 0 ? value.component(0) : 0.0,
            " (from " + quoted(input->source()->node().name()) + ")"};
  }
  const blocks::Block *block = findBlock(settings, "WeightThreshold");
  const std::vector<blocks::Block> parts =
      block ? childBlocks(*block) : std::vector<blocks::Block>{};
  // Without an envelope the panel's static Value is used, defaulting to 0.5 when missing.
  Threshold threshold{numberIn(findBlock(parts, "Value"), 0.5), {}};
  // An envelope replaces the static value. Each Key block gives a (time, value) pair from its
  // first two numbers, keys with fewer numbers are ignored, and the curve is evaluated at the
  // frame's time.
  if (const blocks::Block *envelope = findBlock(parts, "Envelope")) {
    scene::Envelope keys;
    for (const blocks::Block &key : childBlocks(*envelope)) {
      if (key.token != "Key") continue;
      std::vector<double> pair;
      for (const blocks::Item &item : key.items) {
        if (item.isBlock()) continue;
        std::visit(
            [&](const auto &v) {
              // Only arithmetic alternatives of the item's variant are kept. Text and other kinds
              // are skipped.
              if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) pair.push_back(v);
            },
            item.value());
      }
      if (pair.size() >= 2) keys.setValue(pair[0], pair[1]);
    }
    threshold.value = keys.evaluate(frame.time());
    threshold.from = " (animated)";
  }
  return threshold;
}

std::string percent(double value) {
  // 0.5 becomes "50 %".
  return decimal(100.0 * value) + " %";
}

Finding weightFinding(const ExplainedFrame &frame, const nodes::Node &node,
                      const std::vector<blocks::Block> &settings, const ObjectProbe &object,
                      const SurfaceProbe &surface, int operation, bool inverted) {
  const std::string mapName = textIn(findBlock(settings, "WeightMap"));
  // With no map chosen, the filter finds nothing.
  if (mapName.empty()) return {"no weight map is chosen", false};
  auto passes = [&](const PolygonProbe &polygon, Weight &weight, Threshold &threshold) {
    weight = weightAt(frame, *object.item, polygon, mapName);
    threshold = thresholdAt(frame, sampleAt(frame, polygon), node, settings);
    // The threshold is found again for each polygon because a connected one depends on the sample.
    // The test is inclusive: a weight equal to the threshold passes.
    return weight.found && threshold.value <= weight.value;
  };
  std::size_t passing = 0;
  // Every polygon is counted, but only for the note. The verdict does not rest on the count.
  for (const PolygonProbe &polygon : surface.polygons) {
    Weight weight;
    Threshold threshold;
    if (passes(polygon, weight, threshold)) ++passing;
  }
  Weight weight;
  Threshold threshold;
  // The verdict itself uses the first polygon, the same one selectionVerdicts samples. The surface
  // must have at least one polygon.
  const bool found = passes(surface.polygons.front(), weight, threshold);
  const std::string limit = "threshold " + percent(threshold.value) + threshold.from;
  const std::string note =
      polygonCount(passing, surface.polygons.size(), mapName, operation, inverted);
  // A missing weight still carries the count note, so the polygon tally is shown either way.
  if (!weight.found) return {weight.missing, false, note};
  return {"at the polygon's centre the weight " + decimal(weight.value) +
              (found ? " reaches the " : " is below the ") + limit,
          found, note};
}

Finding filterFinding(const ExplainedFrame &frame, const nodes::Node &node, int kind,
                      const std::vector<blocks::Block> &settings, const ObjectProbe &object,
                      const SurfaceProbe &surface, int operation, bool inverted) {
  const scene::Scene &scene = frame.scene();
  const std::string pattern = textIn(findBlock(settings, "FilterString"));
  const bool children = numberIn(findBlock(settings, "IncludeChildren")) == 1;
  // With Include Children the chain is the item's lineage. Otherwise it holds only the item.
  const std::vector<const scene::Item *> chain =
      children ? lineage(scene, *object.item) : std::vector<const scene::Item *>{object.item};
  const std::string &name = surface.surface->name;
  switch (kind) {
    case kSurfaceName: {
      const bool found = patternMatches(pattern, name);
      return {"surface name " + quoted(name) + (found ? " matches " : " does not match ") +
                  quoted(pattern),
              found};
    }
    case kItemName:
    case kObjectName:
    case kItemComment:
      return itemPatternFinding(scene, kind, pattern, chain);
    case kItemList:
      return itemListFinding(scene, settings, chain);
    case kSurfaceSceneList:
      return sceneListFinding(settings, name);
    case kSurfaceObjectList:
      return objectListFinding(scene, settings, *object.item, name);
    case kWeightMap:
      return weightFinding(frame, node, settings, object, surface, operation, inverted);
  }
  // Kinds outside 1..8, 0 included, land here and count as a match.
  return {"no filter is chosen: every sample matches", true};
}

Verdict filterVerdict(const ExplainedFrame &frame, const nodes::ModuleNode &node,
                      const ObjectProbe &object, const SurfaceProbe &surface,
                      const shading::Sample &sample) {
  Verdict verdict;
  verdict.node = node.name();
  verdict.server = node.typeName();
  const nodes::Output *logic = node.output("Logic");
  // Selected is the module's own Logic output at this sample. A node without that output counts as
  // not selected.
  verdict.selected = logic && isTrue(evaluateAt(frame, sample, *logic));
  const std::vector<blocks::Block> data = savedData(node);
  Reasoning reasoning;
  if (numberIn(findBlock(data, "PassThrough")) == 1) {
    // With Pass Through on, the host expects the node to report 0.
    reasoning.fact("Pass Through is on", false);
    settle(verdict, reasoning, "Pass Through is on");
    return verdict;
  }
  const int kind = int(numberIn(findBlock(data, "FilterType")));
  const int operation = int(numberIn(findBlock(data, "LogicOperation")));
  const InputValue logicIn = inputAt(frame, sample, node, "Logic", true);
  // With operation 1 (AND) and Logic 0 the result is 0, and with operation 2 (OR) and Logic 1 it
  // is 1, whatever the filter finds. In those cases the filter is not evaluated. XOR always needs
  // the filter.
  const bool decidesAlone = (operation == 1 && !logicIn.value) || (operation == 2 && logicIn.value);
  static const char *const kOperationNames[] = {"", "AND", "OR", "XOR"};
  std::string prefix;
  // Only kinds 1..8 get a kind-name prefix before the reasons.
  if (kind >= kSurfaceName && kind <= kItemList)
    prefix = std::string(selectionKindName(kind)) + ": ";
  const InputValue invertIn = inputAt(frame, sample, node, "Invert", false);
  const bool invertBox = numberIn(findBlock(data, "Invert")) == 1;
  // This value only shapes the weight map's count note. addInvert below applies the actual
  // inversion.
  const bool inverted = invertIn.connected() ? invertIn.value : invertBox;
  if (decidesAlone) {
    // Logic's own value becomes the fact, with no combine step after it.
    reasoning.fact("not looked at, " + describeLogic(logicIn) + " decides " +
                       kOperationNames[operation] + " alone",
                   logicIn.value);
  } else {
    const Finding finding = filterFinding(frame, node, kind, filterSettings(data), object, surface,
                                          operation, inverted);
    // The note is recorded before the fact, so the count reads first without changing the value.
    if (!finding.note.empty()) reasoning.note(finding.note);
    reasoning.fact(finding.words, finding.found);
    // Operation 0 or an unknown value leaves Logic out of the result.
    if (operation >= 1 && operation <= 3) {
      const Reasoning::Operation op = operation == 1   ? Reasoning::Operation::And
                                      : operation == 2 ? Reasoning::Operation::Or
                                                       : Reasoning::Operation::Xor;
      reasoning.combine(
          op, "combined with " + describeLogic(logicIn) + " by " + kOperationNames[operation],
          logicIn.value);
    }
  }
  addInvert(reasoning, invertIn, invertBox, "Invert Filter");
  settle(verdict, reasoning, prefix + joined(reasoning.claims()));
  return verdict;
}

Verdict logicVerdict(const ExplainedFrame &frame, const nodes::ModuleNode &node,
                     const shading::Sample &sample) {
  Verdict verdict;
  verdict.node = node.name();
  verdict.server = node.typeName();
  const nodes::Output *out = node.output("Out");
  verdict.selected = out && isTrue(evaluateAt(frame, sample, *out));
  const std::vector<blocks::Block> data = savedData(node);
  const int operation = int(numberIn(findBlock(data, "Operation")));
  // Unconnected, A and B take their panel check boxes InputA and InputB.
  const InputValue a = inputAt(frame, sample, node, "A", numberIn(findBlock(data, "InputA")) == 1);
  const InputValue b = inputAt(frame, sample, node, "B", numberIn(findBlock(data, "InputB")) == 1);
  Reasoning reasoning;
  // A starts the value. B is only noted here and enters the value through combine below.
  reasoning.fact(describeInput("A", a), a.value);
  reasoning.note(describeInput("B", b));
  // 1 is OR and 2 is XOR. Every other value acts as AND, and values other than 0 are named in the
  // claim.
  if (operation == 1) {
    reasoning.combine(Reasoning::Operation::Or, "A OR B", b.value);
  } else if (operation == 2) {
    reasoning.combine(Reasoning::Operation::Xor, "A XOR B", b.value);
  } else {
    reasoning.combine(Reasoning::Operation::And,
                      operation == 0
                          ? std::string("A AND B")
                          : "A AND B (operation " + std::to_string(operation) + " acts as AND)",
                      b.value);
  }
  addInvert(reasoning, inputAt(frame, sample, node, "Invert", false),
            numberIn(findBlock(data, "Invert")) == 1, "Invert");
  const std::vector<std::string> &claims = reasoning.claims();
  // fact, note and combine always give three claims, so indexes 0 to 2 exist. addInvert may add a
  // fourth, as in "A = 1, B = 0: A OR B; inverted".
  std::string words = claims[0] + ", " + claims[1] + ": " + claims[2];
  if (claims.size() > 3) words += "; " + joined(claims, 3);
  settle(verdict, reasoning, words);
  return verdict;
}

}  // namespace

const char *selectionKindName(int kind) {
  static const char *names[] = {"none",
                                "Surface Name",
                                "Item Name",
                                "Object Name",
                                "Weight Map Value",
                                "Item Comment",
                                "Surface List (by Object)",
                                "Surface List (by Scene)",
                                "Item List"};
  // Kinds 0 to 8 index the table. Any other value gives "unknown".
  return kind >= 0 && kind <= 8 ? names[kind] : "unknown";
}

std::vector<Verdict> selectionVerdicts(const ExplainedFrame &frame, const nodes::NodeEditor &graph,
                                       const ObjectProbe &object, const SurfaceProbe &surface) {
  std::vector<Verdict> verdicts;
  // One sample, taken at the surface's first polygon, serves every node, so the surface must have
  // at least one polygon.
  const shading::Sample sample = sampleAt(frame, surface.polygons.front());
  for (const nodes::Node *node : graph.nodes()) {
    // Only module nodes are looked at. Of those, only veskFilter and veskBoolLogic give verdicts,
    // in the graph's node order.
    if (node->kind() != nodes::Node::Kind::Module) continue;
    // Here kind() == Module is taken to mean the node is a ModuleNode, which makes the static_cast
    // valid.
    const auto &module = static_cast<const nodes::ModuleNode &>(*node);
    if (module.typeName() == "veskFilter") {
      verdicts.push_back(filterVerdict(frame, module, object, surface, sample));
    } else if (module.typeName() == "veskBoolLogic") {
      verdicts.push_back(logicVerdict(frame, module, sample));
    }
  }
  return verdicts;
}

}  // namespace host::explain

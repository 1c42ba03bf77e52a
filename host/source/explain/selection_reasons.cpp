// The selection nodes' verdicts, each taken from the node itself through the
// graph, and the reasons, from the node's saved settings and the scene.
#include <algorithm>
#include <cstdio>

#include "explain_parts.h"

namespace host::explain {
namespace {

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

const char *kindName(int kind) {
  static const char *names[] = {"none",
                                "Surface Name",
                                "Item Name",
                                "Object Name",
                                "Weight Map Value",
                                "Item Comment",
                                "Surface List (by Object)",
                                "Surface List (by Scene)",
                                "Item List"};
  return kind >= 0 && kind <= 8 ? names[kind] : "unknown";
}

const char *kLogicNames[] = {"", "AND", "OR", "XOR"};

bool isTrue(const nodes::TypedValue &value) {
  return value.isSet() && value.componentCount() > 0 && value.component(0) != 0;
}

// The item and its parents, nearest first, by name.
std::vector<const scene::Item *> lineage(const scene::Scene &scene, const scene::Item &item) {
  std::vector<const scene::Item *> chain{&item};
  for (const scene::Item *at = scene.item(item.parent); at && chain.size() <= scene.items().size();
       at = scene.item(at->parent)) {
    chain.push_back(at);
  }
  return chain;
}

std::vector<std::string> names(const std::vector<const scene::Item *> &items) {
  std::vector<std::string> list;
  for (const scene::Item *item : items) list.push_back(item->name);
  return list;
}

// The name the Object Name filter tests: the user name of the first object
// that loads the same file.
std::string objectName(const scene::Scene &scene, const scene::Item &item) {
  for (const scene::Item *object : scene.objectItems()) {
    if (object->objectFile == item.objectFile) return object->name;
  }
  return item.name;
}

// An input's value for the sample: the connected node's output, or the
// given value when nothing is connected.
struct InputValue {
  bool value = false;
  std::string from;  // the feeding node's name; "" when unconnected
};
InputValue inputAt(const ExplainedFrame &frame, const shading::Sample &sample,
                   const nodes::Node &node, const char *name, bool unconnected) {
  const nodes::Input *input = node.input(name);
  if (!input || !input->isConnected()) return {unconnected, {}};
  return {isTrue(evaluateAt(frame, sample, *input->source())), input->source()->node().name()};
}

std::string describeInput(const char *name, const InputValue &input) {
  std::string text = std::string(name) + " = " + (input.value ? "1" : "0");
  if (!input.from.empty()) text += " (from " + quoted(input.from) + ")";
  return text;
}

// What the filter kind tests, and whether it found the sample in its set:
// "surface name \"Wood\" matches \"wood*\"".
std::string filterTest(const ExplainedFrame &frame, const std::vector<blocks::Block> &data,
                       int kind, const ObjectProbe &object, const SurfaceProbe &surface,
                       const nodes::Node &node, bool found) {
  const scene::Scene &scene = frame.scene();
  const std::vector<blocks::Block> settings = findBlock(data, "Filter")
                                                  ? childBlocks(*findBlock(data, "Filter"))
                                                  : std::vector<blocks::Block>{};
  const std::string pattern = textIn(findBlock(settings, "FilterString"));
  const bool children = numberIn(findBlock(settings, "IncludeChildren")) == 1;
  const std::string matches = found ? " matches " : " does not match ";
  const scene::Item &item = *object.item;
  const std::vector<const scene::Item *> chain =
      children ? lineage(scene, item) : std::vector<const scene::Item *>{&item};
  const std::vector<std::string> chainNames = names(chain);
  const std::string who = chain.size() > 1
                              ? "item name " + quoted(item.name) + " or a parent's (" +
                                    nameList({chainNames.begin() + 1, chainNames.end()}) + ")"
                              : "item name " + quoted(item.name);
  switch (kind) {
    case kSurfaceName:
      return "surface name " + quoted(surface.surface->name) + matches + quoted(pattern);
    case kItemName:
      return found ? who + " matches " + quoted(pattern)
                   : (chain.size() > 1 ? "neither item name " + quoted(item.name) +
                                             " nor a parent's matches " + quoted(pattern)
                                       : who + " does not match " + quoted(pattern));
    case kObjectName:
      return "object name " + quoted(objectName(scene, item)) + matches + quoted(pattern);
    case kItemComment: {
      std::vector<std::string> lines;
      for (const scene::Item *at : chain) {
        for (const std::string &line : at->comments) lines.push_back(line);
      }
      if (lines.empty()) {
        return quoted(item.name) + (chain.size() > 1 ? " and its parents have" : " has") +
               " no comment lines; pattern " + quoted(pattern);
      }
      return std::string(found ? "a comment line" : "no comment line") + " of " +
             quoted(item.name) + (chain.size() > 1 ? " or its parents" : "") +
             (found ? " matches " : " matches ") + quoted(pattern) + " (lines: " + nameList(lines) +
             ")";
    }
    case kItemList: {
      const std::vector<const blocks::Block *> entries = blocksNamed(settings, "Items");
      for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::string listed = textIn(findBlock(childBlocks(*entries[e]), "Item"));
        for (const scene::Item *at : chain) {
          if (at->name == listed) {
            return quoted(at->name) + (at == &item ? "" : " (a parent)") + " is entry " +
                   std::to_string(e + 1) + " of the item list";
          }
        }
      }
      return quoted(item.name) + (chain.size() > 1 ? " and its parents are" : " is") +
             " not among the item list's " + std::to_string(entries.size()) + " entries";
    }
    case kSurfaceSceneList: {
      const std::vector<const blocks::Block *> entries = blocksNamed(settings, "Surfaces");
      for (std::size_t e = 0; e < entries.size(); ++e) {
        if (textIn(entries[e]) == surface.surface->name) {
          return "surface " + quoted(surface.surface->name) + " is entry " + std::to_string(e + 1) +
                 " of the surface list";
        }
      }
      return "surface " + quoted(surface.surface->name) + " is not among the surface list's " +
             std::to_string(entries.size()) + " entries";
    }
    case kSurfaceObjectList: {
      for (const blocks::Block *entry : blocksNamed(settings, "Object")) {
        const std::vector<blocks::Block> inside = childBlocks(*entry);
        if (textIn(findBlock(inside, "Name")) != item.objectFile) continue;
        for (const blocks::Block *listed : blocksNamed(inside, "Surfaces")) {
          if (textIn(listed) == surface.surface->name) {
            return "surface " + quoted(surface.surface->name) + " is listed for object file " +
                   quoted(item.objectFile);
          }
        }
      }
      return "surface " + quoted(surface.surface->name) + " is not listed for object file " +
             quoted(item.objectFile);
    }
    case kWeightMap: {
      const nodes::Output *logic = node.output("Logic");
      int passing = 0;
      for (std::uint32_t triangle : surface.triangles) {
        if (logic && isTrue(evaluateAt(frame, frame.sampleOn(triangle), *logic))) ++passing;
      }
      const blocks::Block *thresholdBlock = findBlock(settings, "WeightThreshold");
      const std::vector<blocks::Block> threshold =
          thresholdBlock ? childBlocks(*thresholdBlock) : std::vector<blocks::Block>{};
      char percent[48];
      std::snprintf(percent, sizeof percent, "%g %%%s",
                    100.0 * numberIn(findBlock(threshold, "Value")),
                    findBlock(threshold, "Envelope") ? " at rest, animated" : "");
      return std::to_string(passing) + " of " + std::to_string(surface.triangles.size()) +
             " polygons pass (weight map " + quoted(textIn(findBlock(settings, "WeightMap"))) +
             ", threshold " + percent + "); at the polygon's centre it " +
             (found ? "passes" : "does not pass");
    }
  }
  return "no filter is chosen";
}

Verdict filterVerdict(const ExplainedFrame &frame, const nodes::ModuleNode &node,
                      const ObjectProbe &object, const SurfaceProbe &surface,
                      const shading::Sample &sample) {
  Verdict verdict;
  verdict.node = node.name();
  verdict.server = node.typeName();
  const nodes::Output *logic = node.output("Logic");
  verdict.selected = logic && isTrue(evaluateAt(frame, sample, *logic));
  const std::vector<blocks::Block> data = savedData(node);
  if (numberIn(findBlock(data, "PassThrough")) == 1) {
    verdict.reason = "Pass Through is on";
    return verdict;
  }
  const int kind = int(numberIn(findBlock(data, "FilterType")));
  const int operation = int(numberIn(findBlock(data, "LogicOperation")));
  const InputValue logicIn = inputAt(frame, sample, node, "Logic", true);
  const InputValue invertIn = inputAt(frame, sample, node, "Invert", false);
  const bool invert = numberIn(findBlock(data, "Invert")) == 1 || invertIn.value;
  // The filter's own finding, where the combination lets it be told.
  const bool raw = verdict.selected != invert;
  bool known = true, found = raw;
  switch (operation) {
    case 1:  // AND
      known = logicIn.value;
      break;
    case 2:  // OR
      known = !logicIn.value;
      break;
    case 3:  // XOR
      found = raw != logicIn.value;
      break;
  }
  std::string reason = std::string(kindName(kind)) + ": ";
  if (kind < kSurfaceName || kind > kItemList) {
    reason = "no filter is chosen";
  } else if (known) {
    reason += filterTest(frame, data, kind, object, surface, node, found);
  } else {
    reason += "not looked at, " + describeInput("Logic", logicIn) + " decides " +
              kLogicNames[operation] + " alone";
  }
  if (known && operation >= 1 && operation <= 3) {
    reason +=
        "; combined with " + describeInput("Logic", logicIn) + " by " + kLogicNames[operation];
  }
  if (invert) reason += "; inverted";
  verdict.reason = reason;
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
  static const char *operations[] = {"AND", "OR", "XOR"};
  const int operation = int(numberIn(findBlock(data, "Operation")));
  const InputValue a = inputAt(frame, sample, node, "A", numberIn(findBlock(data, "InputA")) == 1);
  const InputValue b = inputAt(frame, sample, node, "B", numberIn(findBlock(data, "InputB")) == 1);
  const InputValue invertIn = inputAt(frame, sample, node, "Invert", false);
  const bool invert = numberIn(findBlock(data, "Invert")) == 1 || invertIn.value;
  verdict.reason = describeInput("A", a) + ", " + describeInput("B", b) + ": A " +
                   (operation >= 0 && operation <= 2 ? operations[operation] : "?") + " B";
  if (invert) verdict.reason += ", inverted";
  return verdict;
}

}  // namespace

std::vector<Verdict> selectionVerdicts(const ExplainedFrame &frame, const nodes::NodeEditor &graph,
                                       const ObjectProbe &object, const SurfaceProbe &surface) {
  std::vector<Verdict> verdicts;
  const shading::Sample sample = frame.sampleOn(surface.triangles.front());
  for (const nodes::Node *node : graph.nodes()) {
    if (node->kind() != nodes::Node::Kind::Module) continue;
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

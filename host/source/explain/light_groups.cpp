// Light groups: which lights each admits, found by the light queries that
// reach the host while the group evaluates a probe of diffuse shading, and
// why the others are kept out, from the group's saved filter.
#include <algorithm>

#include "explain_parts.h"
#include "host/explain/reasoning.h"
#include "host/nodes/native_nodes.h"
#include "host/shading/nodal_record.h"
#include "host/shading/shader_record.h"
#include "host/shading/shading_nodes.h"
#include "name_pattern.h"

namespace host::explain {
namespace {

constexpr const char *kProbeName = "explain: probe";
constexpr const char *kGlobalProbeName = "explain: global light group";

// The lights whose queries reached the host during one evaluation. One
// evaluation at a time, on the main thread.
std::vector<LWItemID> *heard = nullptr;

int recordIlluminate(LWItemID light, const double[3], double direction[3], double colour[3]) {
  if (heard) heard->push_back(light);
  direction[0] = 0, direction[1] = 1, direction[2] = 0;
  colour[0] = colour[1] = colour[2] = 1;
  return 1;
}
double recordValue(LWItemID light, const double[3]) {
  if (heard) heard->push_back(light);
  return 1;
}
constexpr LWLightQueries kRecording = {recordIlluminate, recordIlluminate, recordValue,
                                       recordValue};

// Evaluates `node`'s "Colour" output with a diffuse shading node connected
// to its "Colour" input in place of what feeds it (restored after), and
// returns the lights whose queries got through.
std::vector<LWItemID> admittedBy(const ExplainedFrame &frame, nodes::NodeEditor &graph,
                                 const nodes::Node &node, const shading::Sample &sample) {
  const nodes::Input *input = node.input("Colour");
  const nodes::Output *output = node.output("Colour");
  if (!input || !output) return {};
  const nodes::Output *original = input->source();
  const std::string originalNode = original ? original->node().name() : "";
  const std::string originalOutput = original ? original->name() : "";
  graph.addNativeNode(shading::diffuseShading(), kProbeName);
  std::vector<LWItemID> lights;
  try {
    graph.connect(kProbeName, "Colour", node.name(), "Colour");
    static const scene::SurfaceChannels defaults;
    shading::ShaderRecord record(frame.layout());
    record.fill(sample, sample.surface ? sample.surface->channels : defaults);
    shading::NodalRecord nodal(record);
    nodal.visit([](auto &r) { r.lights = kRecording; });
    heard = &lights;
    {
      shading::SampleContextScope scope(frame.context());
      nodes::TypedValue value = nodes::TypedValue::zero(output->type());
      output->evaluate(nodal.access(), output->type(), value.data());
    }
    heard = nullptr;
  } catch (...) {
    heard = nullptr;
    graph.removeNode(kProbeName);
    throw;
  }
  graph.removeNode(kProbeName);
  if (!originalNode.empty()) graph.connect(originalNode, originalOutput, node.name(), "Colour");
  std::sort(lights.begin(), lights.end());
  lights.erase(std::unique(lights.begin(), lights.end()), lights.end());
  return lights;
}

const char *filterKindName(int kind) {
  switch (kind) {
    case 1:
      return "Light List";
    case 2:
      return "Light Name";
    case 3:
      return "Light Comment";
  }
  return "none";
}

// The filter in words, and why it admits or keeps out one light.
struct LightFilterWords {
  int kind = 0;
  std::string pattern;
  std::vector<std::string> listed;

  explicit LightFilterWords(const std::vector<blocks::Block> &data) {
    kind = int(numberIn(findBlock(data, "FilterType")));
    const blocks::Block *filter = findBlock(data, "Filter");
    const std::vector<blocks::Block> settings = filter ? childBlocks(*filter) : data;
    pattern = textIn(findBlock(settings, "FilterString"));
    for (const blocks::Block *entry : blocksNamed(settings, "Items")) {
      listed.push_back(textIn(findBlock(childBlocks(*entry), "Item")));
    }
  }

  // The module keeps the list as a set of item ids, so its entries are
  // counted in the scene's order, not the order they were written in.
  std::size_t entryInSceneOrder(const scene::Scene &scene, const scene::Item &light) const {
    std::size_t number = 0;
    for (const auto &item : scene.items()) {
      if (std::find(listed.begin(), listed.end(), item->name) == listed.end()) continue;
      ++number;
      if (item.get() == &light) break;
    }
    return number;
  }

  std::string describe() const {
    if (kind == 1) return std::string(filterKindName(kind)) + " " + nameList(listed);
    if (kind == 2 || kind == 3) return std::string(filterKindName(kind)) + " " + quoted(pattern);
    return "no filter";
  }

  // The host's own reading of the filter for one light: whether it admits
  // the light, and why.
  struct Reading {
    bool admits = true;
    std::string why;
  };
  Reading read(const scene::Scene &scene, const scene::Item &light) const {
    switch (kind) {
      case 1: {
        if (std::find(listed.begin(), listed.end(), light.name) == listed.end()) {
          return {false, "not in the list"};
        }
        return {true, "entry " + std::to_string(entryInSceneOrder(scene, light)) +
                          " of the list, in scene order"};
      }
      case 2: {
        const bool matches = patternMatches(pattern, light.name);
        return {matches, "name " + quoted(light.name) +
                             (matches ? " matches " : " does not match ") + quoted(pattern)};
      }
      case 3: {
        if (light.comments.empty()) return {false, "has no comment lines"};
        for (const std::string &line : light.comments) {
          if (patternMatches(pattern, line)) {
            return {true, "comment line " + quoted(line) + " matches " + quoted(pattern)};
          }
        }
        return {false, "no comment line matches " + quoted(pattern) +
                           " (lines: " + nameList(light.comments) + ")"};
      }
    }
    return {true, "no filter: every light"};
  }
};

// Each light of the scene, admitted or not as the probe heard it, with the
// filter's reading as the reason when it agrees.
LightGroupReport describeGroup(const ExplainedFrame &frame, const std::vector<LWItemID> &admitted,
                               const LightFilterWords &filter, bool passThrough) {
  LightGroupReport group;
  group.filter = filter.describe();
  for (const auto &item : frame.scene().items()) {
    if (item->type != scene::ItemType::Light) continue;
    LightDecision decision;
    decision.light = item->name;
    decision.admitted = std::find(admitted.begin(), admitted.end(), item->id) != admitted.end();
    const LightFilterWords::Reading reading =
        passThrough ? LightFilterWords::Reading{true, "Pass Through is on: every light passes"}
                    : filter.read(frame.scene(), *item);
    decision.explained = reading.admits == decision.admitted;
    decision.reason = decision.explained
                          ? reading.why
                          : unexplained(decision.admitted, {reading.why}, "admitted", "excluded");
    group.lights.push_back(std::move(decision));
  }
  return group;
}

shading::Sample anySample(const ExplainedFrame &frame) {
  const std::vector<ObjectProbe> objects = probeObjects(frame);
  if (objects.empty() || objects.front().surfaces.empty()) return {};
  return sampleAt(frame, objects.front().surfaces.front().polygons.front());
}

}  // namespace

std::vector<LightGroupReport> lightGroups(const ExplainedFrame &frame, nodes::NodeEditor *graph,
                                          const std::vector<blocks::Block> &masterData) {
  std::vector<LightGroupReport> groups;
  const shading::Sample sample = anySample(frame);
  // The master's own blocks, not those of the graph's nodes inside it.
  const std::vector<const blocks::Block *> found = blocksNamed(masterData, "LightGroup");
  const blocks::Block *sceneGroup = found.empty() ? nullptr : found.front();
  const std::vector<blocks::Block> sceneGroupData =
      sceneGroup ? childBlocks(*sceneGroup) : std::vector<blocks::Block>{};
  if (graph) {
    for (const nodes::Node *node : graph->nodes()) {
      if (node->kind() != nodes::Node::Kind::Module) continue;
      const auto &module = static_cast<const nodes::ModuleNode &>(*node);
      const bool own = module.typeName() == "veskLightGroup";
      if (!own && module.typeName() != "veskGlobalLightGroup") continue;
      const std::vector<blocks::Block> data = own ? savedData(module) : sceneGroupData;
      const bool passThrough = numberIn(findBlock(savedData(module), "PassThrough")) == 1;
      LightGroupReport group = describeGroup(frame, admittedBy(frame, *graph, module, sample),
                                             LightFilterWords(data), passThrough);
      group.node = module.name();
      group.server = module.typeName();
      if (passThrough) group.note = "Pass Through is on: every light";
      if (!own)
        group.note += std::string(group.note.empty() ? "" : "; ") + "the scene's light group";
      groups.push_back(std::move(group));
    }
  }
  if (sceneGroup) {
    const std::vector<blocks::Block> &data = sceneGroupData;
    std::vector<LWItemID> admitted;
    if (graph) {
      // A Global Light Group node applies the scene's group wherever it sits.
      nodes::ModuleNode &probe = graph->addModuleNode("veskGlobalLightGroup", kGlobalProbeName);
      try {
        admitted = admittedBy(frame, *graph, probe, sample);
      } catch (...) {
        graph->removeNode(kGlobalProbeName);
        throw;
      }
      graph->removeNode(kGlobalProbeName);
    }
    LightGroupReport group = describeGroup(frame, admitted, LightFilterWords(data), false);
    group.server = "veskTessaline";
    const bool used = numberIn(findBlock(data, "UseByQX")) == 1;
    group.note = used ? "\"Use Global Light Group\" is on: the override's shading sees these lights"
                      : "\"Use Global Light Group\" is off: it applies only inside Global Light "
                        "Group nodes";
    bool globalNodes = false;
    if (graph) {
      for (const nodes::Node *node : graph->nodes()) {
        globalNodes = globalNodes || node->typeName() == "veskGlobalLightGroup";
      }
    }
    group.inUse = used || globalNodes;
    if (!graph) {
      // Nothing to ask which lights get through: no claim is made about them.
      group.lights.clear();
      group.note += "; the scene has no global graph to ask which lights pass";
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace host::explain

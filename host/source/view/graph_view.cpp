/*
 * Builds the GraphView that dot.cpp draws from a node editor, an optional explain report and the
 * pattern-check warnings keyed by node name. describeGraph first finds the nodes whose outputs
 * reach the root by walking links backwards. It then builds one NodeView per added node, followed
 * by the root. Each view keeps only connected inputs and outputs that have a link, so socket
 * positions line up with the links. Module nodes get one-line notes counted from the report:
 * selection counts, admitted lights, or comment values.
 */
#include "host/view/graph_view.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "host/explain/node_settings.h"
#include "host/nodes/value.h"
#include "host/view/node_names.h"

namespace host::view {
namespace {

// These two server types are the ones whose notes come from surface verdicts.
bool isSelectionServer(const std::string &server) {
  return server == "veskFilter" || server == "veskBoolLogic";
}

// The nodes whose outputs reach a connected root input, following links
// backwards from the root.
std::set<std::string> nodesReachingRoot(const nodes::NodeEditor &editor,
                                        const std::vector<nodes::Connection> &links) {
  // Maps each node to the nodes linked into it, so the walk can follow links against their
  // direction.
  std::unordered_map<std::string, std::vector<std::string>> feeders;
  for (const nodes::Connection &link : links) feeders[link.toNode].push_back(link.fromNode);
  std::set<std::string> reached;
  // Depth-first from the root. A node is pushed only the first time it is inserted, so cycles and
  // shared feeders end the walk.
  std::vector<std::string> pending{editor.root().name()};
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    for (const std::string &feeder : feeders[name]) {
      if (reached.insert(feeder).second) pending.push_back(feeder);
    }
  }
  // The root itself is in the set only if some cycle leads back into it.
  return reached;
}

std::string countOf(std::size_t part, std::size_t whole, const char *what) {
  return std::to_string(part) + " of " + std::to_string(whole) + " " + what;
}

// "6 of 30 surfaces on objects": the surfaces of object items the node
// selects among those it decided. Not the Filter panel's count of the
// scene's surfaces: a surface that two objects load counts twice here.
std::vector<std::string> selectionNotes(const explain::Report &report, const std::string &node) {
  // Counts every verdict this node gave, across all objects and surfaces.
  std::size_t selected = 0, decided = 0;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::SurfaceReport &surface : object.surfaces) {
      for (const explain::Verdict &verdict : surface.verdicts) {
        if (verdict.node != node) continue;
        ++decided;
        if (verdict.selected) ++selected;
      }
    }
  }
  // A node that decided nothing gets no note instead of "0 of 0".
  if (decided == 0) return {};
  return {countOf(selected, decided, "surfaces on objects")};
}

std::vector<std::string> lightNotes(const explain::Report &report, const std::string &node) {
  for (const explain::LightGroupReport &group : report.lightGroups) {
    if (group.node != node) continue;
    const auto admitted = std::count_if(group.lights.begin(), group.lights.end(),
                                        [](const explain::LightDecision &d) { return d.admitted; });
    // For example, 3 of 5 lights admitted gives "3 of 5 lights".
    std::vector<std::string> notes{countOf(std::size_t(admitted), group.lights.size(), "lights")};
    std::string names;
    for (const explain::LightDecision &light : group.lights) {
      // Comma-joined names of the admitted lights in the group's order; the line is left out when
      // none is admitted.
      if (light.admitted) names += (names.empty() ? "" : ", ") + light.light;
    }
    if (!names.empty()) notes.push_back("admits " + names);
    if (!group.note.empty()) notes.push_back(group.note);
    // Only the first group belonging to this node is used.
    return notes;
  }
  return {};
}

// "tint" on 13 of 20 objects: the objects whose comments carry the value
// rather than leave it to the node's default.
std::vector<std::string> commentNotes(const explain::Report &report, const std::string &node) {
  std::string name;
  std::size_t carried = 0, asked = 0;
  for (const explain::ObjectReport &object : report.objects) {
    for (const explain::CommentValue &value : object.comments) {
      if (value.node != node) continue;
      // The value name shown is the last one seen for this node.
      name = value.name;
      ++asked;
      // Any source other than "default" counts as carried. For example, 13 such values among 20
      // matching values give "13 of 20 objects".
      if (value.source != "default") ++carried;
    }
  }
  if (asked == 0) return {};
  return {"\"" + name + "\" on " + countOf(carried, asked, "objects")};
}

std::vector<std::string> notesOf(const explain::Report &report, const nodes::Node &node) {
  // Only module nodes get notes. Constants, shading nodes and the root get none.
  if (node.kind() != nodes::Node::Kind::Module) return {};
  if (isSelectionServer(node.typeName())) return selectionNotes(report, node.name());
  std::vector<std::string> notes = lightNotes(report, node.name());
  // Comment notes are tried only when the node has no light group in the report.
  if (notes.empty()) notes = commentNotes(report, node.name());
  return notes;
}

NodeView viewOf(const nodes::Node &node, const std::vector<nodes::Connection> &links) {
  NodeView view;
  view.name = node.name();
  view.root = node.kind() == nodes::Node::Kind::Root;
  // The root is looked up as "Root", which menuName lists as "Destination".
  view.kind = menuName(view.root ? std::string("Root") : node.typeName());
  view.settings = explain::nodeSettings(node);
  for (const auto &input : node.inputs()) {
    // Unconnected inputs are left out, so port "i<n>" counts connected inputs only.
    if (!input->isConnected()) continue;
    view.inputs.push_back(input->name());
    view.inputTypes.push_back(nodes::typeName(input->type()));
  }
  for (const auto &output : node.outputs()) {
    // An output is kept only if some link leaves it. That keeps port() in dot.cpp finding every
    // linked output.
    const bool linked = std::any_of(links.begin(), links.end(), [&](const nodes::Connection &c) {
      return c.fromNode == node.name() && c.fromOutput == output->name();
    });
    if (!linked) continue;
    view.outputs.push_back(output->name());
    view.outputTypes.push_back(nodes::typeName(output->type()));
  }
  return view;
}

}  // namespace

GraphView describeGraph(const nodes::NodeEditor &editor, const explain::Report *report,
                        const std::map<std::string, std::string> &warnings) {
  GraphView graph;
  graph.title = editor.title();
  graph.caption = graph.title;
  // For example, a title of "Global" with frame 12 gives the caption "Global, frame 12".
  if (report) graph.caption += ", frame " + std::to_string(report->frame);
  const std::vector<nodes::Connection> links = editor.connections();
  const std::set<std::string> reaching = nodesReachingRoot(editor, links);

  const std::vector<nodes::Node *> added = editor.nodes();
  std::vector<const nodes::Node *> all(added.begin(), added.end());
  // The root goes last, so it takes the highest node index in the drawing.
  all.push_back(&editor.root());
  for (const nodes::Node *node : all) {
    NodeView view = viewOf(*node, links);
    // The root is never faint; any other node is faint unless the backward walk reached it.
    view.faint = !view.root && !reaching.count(node->name());
    if (report) view.notes = notesOf(*report, *node);
    // Warnings are matched by node name; names with no node are ignored.
    if (auto warning = warnings.find(node->name()); warning != warnings.end()) {
      view.warning = warning->second;
    }
    graph.nodes.push_back(std::move(view));
  }
  for (const nodes::Connection &link : links) {
    graph.links.push_back({link.fromNode, link.fromOutput, link.toNode, link.toInput});
  }
  return graph;
}

}  // namespace host::view

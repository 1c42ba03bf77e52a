// What `tessaline-host explain` tells a user about a scene: where the
// override reaches, what each selection node decides and why, which lights
// each light group admits, and where each comment value comes from. Plain
// data, filled by explainScene() (explain.h) and written as text or JSON
// (report_writer.h).
#ifndef HOST_EXPLAIN_REPORT_H
#define HOST_EXPLAIN_REPORT_H

#include <cstdint>
#include <string>
#include <vector>

namespace host::explain {

// What one Filter or Boolean Logic node decides for one surface of one
// object. `selected` is the module's answer; the claims are what the host
// found in the scene and the node's settings, and `reason` is made of them
// only when, combined as the node combines them, they give that answer.
struct Verdict {
  std::string node;    // the node's name in its graph
  std::string server;  // "veskFilter", "veskBoolLogic"
  bool selected = false;
  std::string reason;  // in words, e.g. "surface name \"Wood_Floor\" matches \"wood*\""
  // Each fact the reason rests on, e.g. "surface name \"Wood_Floor\" matches
  // \"wood*\"", "combined with Logic = 1 by OR", "Invert = 1 (from \"Mask\")".
  std::vector<std::string> claims;
  // False when the claims give the other answer: `reason` then says so
  // ("the module says yes; no reason could be worked out: ...").
  bool explained = true;
};

// A connected root input on one surface: the channel's value in the shading
// record before and after the override (for "Material", the four shading
// colours and the transparency, in that order).
struct Change {
  std::string input;  // the root input's name: "Colour", "Specular", ...
  std::vector<double> before, after;
  bool changed = false;  // whether the value differs
};

struct SurfaceReport {
  std::string surface;
  bool reached = false;
  std::string why;  // why the override does not reach it; "" when it does
  std::vector<Change> changes;
  std::vector<Verdict> verdicts;
  // Where the changes and verdicts are worked out: the surface's first
  // polygon, at the mean of its corners, as an index in the object's mesh.
  std::uint32_t probePolygon = 0;
};

// One comment node's value on one object.
struct CommentValue {
  std::string node;
  std::string name;  // the value's name in the comments
  std::vector<double> value;
  // "own comment line 2", "inherited from \"Rig\" line 1", "default".
  std::string source;
  // False when the line named as the source, read as the node reads it,
  // gives another value than the node gave: `source` then says so.
  bool explained = true;
  std::string server;  // the node's kind, as its server names it
};

struct ObjectReport {
  std::string name;
  std::string file;  // the object file
  std::vector<SurfaceReport> surfaces;
  std::vector<CommentValue> comments;
};

// `admitted` is what the group did; `reason` is the host's reading of the
// group's filter, given only when that reading admits the same lights.
struct LightDecision {
  std::string light;
  bool admitted = false;
  std::string reason;
  bool explained = true;  // false: `reason` says that no reason could be worked out
};

// A Light Group node, a Global Light Group node or the master's global
// light group.
struct LightGroupReport {
  std::string node;    // the node's name; "" for the master's global light group
  std::string server;  // "veskLightGroup", "veskGlobalLightGroup", "veskTessaline"
  std::string filter;  // the filter in words: "Light Name \"key|rim\""
  std::string note;    // e.g. "Pass Through is on", "Use Global Light Group is off"
  std::vector<LightDecision> lights;
  // False for the master's group when nothing applies it: "Use Global Light
  // Group" off and no Global Light Group node in the global graph.
  bool inUse = true;
};

struct Report {
  std::string scene;
  int frame = 0;
  // The master: whether one is in the scene, switched on, with "Global
  // Shading Enabled".
  bool master = false;
  bool masterEnabled = false;
  bool shadingEnabled = false;
  std::string graph;                    // the global graph's editor title; "" when none
  std::vector<std::string> rootInputs;  // connected root inputs, in the root's order
  std::vector<ObjectReport> objects;    // in scene order
  std::vector<LightGroupReport> lightGroups;
};

}  // namespace host::explain

#endif

// The module-node benchmarks' cases and world: a small scene whose one
// surface carries the shader, its global graph holding the node under test
// where a native constant would otherwise be, and samples found by rays as
// a render finds them (with their object, polygon and the points around
// them, which the filters read). One thread, host version 11.0.
#ifndef BENCH_NODE_CASES_H
#define BENCH_NODE_CASES_H

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <host/host.h>
#include <host/nodes/value.h>
#include <host/render/hit.h>
#include <host/render/ray.h>
#include <host/render/render_scene.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/global_graph.h>
#include <host/shading/module_hooks.h>

namespace bench {

// The scene around the graph: two squares of the surface "Floor" under
// four lights, a weight map over the squares and settings in the object's
// comment; the scene's light group admits every light, for the Global
// Light Group node only. `graph` goes into the master's Nodes block.
inline std::string sceneWith(const std::string &graph) {
  return R"(SceneVersion 1
Server "MasterHandler" "veskTessaline" {
  Data {
    Enabled u8:1
    Nodes {
)" + graph +
         R"(
    }
    LightGroup {
      FilterType 2
      Filter {
        FilterString "*"
      }
      UseByQX u8:0
    }
  }
}
ObjectFile "Objects/Floor.lwo" {
  Mesh {
    Point -1.0 0.0 -1.0
    Point 0.0 0.0 -1.0
    Point 0.0 0.0 1.0
    Point -1.0 0.0 1.0
    Point 0.0 0.0 -1.0
    Point 1.0 0.0 -1.0
    Point 1.0 0.0 1.0
    Point 0.0 0.0 1.0
    Polygon "Floor" 0 3 2 1
    Polygon "Floor" 4 7 6 5
  }
  WeightMap "paint" {
    Point 0 1.0
    Point 1 1.0
    Point 2 1.0
    Point 3 1.0
    Point 4 0.2
    Point 5 0.2
    Point 6 0.2
    Point 7 0.2
  }
  Surface "Floor" {
    Color 0.6 0.6 0.55
    Diffuse 0.9
    Specular 0.5
    Shader "veskTessaline"
  }
}
Object "Floor" {
  File "Objects/Floor.lwo"
  Comment "#s:gloss=0.8;"
  Comment "#i:steps=4;"
  Comment "#v:offset=1,2;"
  Comment "*c:tint=1,0.9,0.8;"
}
Light "Key" {
  Type "Distant"
  Rotation 0.0 60.0 0.0
}
Light "Fill" {
  Type "Point"
  Position 1.0 2.0 0.0
}
Light "Rim" {
  Type "Distant"
  Rotation 0.0 62.0 0.0
}
Light "Back" {
  Type "Point"
  Position -1.0 2.0 0.5
}
Camera "Camera" {
  Position 0.0 3.0 -1.0
  Aim 0.0 0.0 0.0
}
)";
}

inline std::string node(const std::string &name, const std::string &server,
                        const std::string &data) {
  return "Node \"" + name + "\" {\n  Server \"" + server + "\"\n  Data {\n" + data + "\n  }\n}\n";
}

inline std::string native(const std::string &name, const std::string &type,
                          const std::string &set) {
  return "Node \"" + name + "\" {\n  Native \"" + type + "\"\n" +
         (set.empty() ? "" : "  Set \"Value\" " + set + "\n") + "}\n";
}

inline std::string link(const std::string &from, const std::string &output, const std::string &to,
                        const std::string &input) {
  return "Link \"" + from + "\" \"" + output + "\" \"" + to + "\" \"" + input + "\"\n";
}

// A node under test: its graph, and the benchmark it is compared with.
struct Case {
  std::string name;
  std::string graph;
  std::string base;    // the name of the case it is compared with
  double goal = -1.0;  // the most the ratio may be; negative: printed only
};

// A node's output into a root input, and the native constant of the same
// type in that place.
inline Case inPlaceOf(const std::string &name, const std::string &under, const char *output,
                      const char *rootInput, const std::string &base) {
  return {name, under + link("Tested", output, "Surface", rootInput), base};
}

inline std::vector<Case> nodeCases() {
  std::vector<Case> all;
  // The native constants each node is measured against.
  all.push_back(
      {"Native/Colour",
       native("Value", "ColourConstant", "0.5 0.5 0.5") + link("Value", "Out", "Surface", "Colour"),
       ""});
  all.push_back(
      {"Native/Scalar",
       native("Value", "ScalarConstant", "0.5") + link("Value", "Out", "Surface", "Specular"), ""});
  all.push_back({"Native/Integer",
                 native("Value", "IntegerConstant", "1") +
                     link("Value", "Out", "Surface", "Override") +
                     native("Tint", "ColourConstant", "0.5 0.5 0.5") +
                     link("Tint", "Out", "Surface", "Colour"),
                 ""});

  const char *filters[][2] = {
      {"SurfaceName", "FilterType 1\nFilter {\n  FilterString \"wood*|floor\"\n}"},
      {"ItemName", "FilterType 2\nFilter {\n  FilterString \"Floor\"\n  IncludeChildren u8:1\n}"},
      {"ObjectName", "FilterType 3\nFilter {\n  FilterString \"Flo*\"\n}"},
      {"WeightMap", "FilterType 4\nFilter {\n  WeightMap \"paint\"\n}"},
      {"ItemComment", "FilterType 5\nFilter {\n  FilterString \"*gloss*\"\n}"},
      {"SurfaceObjectList",
       "FilterType 6\nFilter {\n  Object {\n    Name \"Floor.lwo\"\n    Surface \"Floor\"\n  }\n}"},
      {"SurfaceSceneList", "FilterType 7\nFilter {\n  Surface \"Floor\"\n}"},
      {"ItemList", "FilterType 8\nFilter {\n  Items {\n    Item \"Floor\"\n  }\n}"},
  };
  for (const auto &[kind, data] : filters) {
    all.push_back(inPlaceOf(std::string("Filter/") + kind, node("Tested", "veskFilter", data),
                            "Colour", "Colour", "Native/Colour"));
  }
  all.push_back(inPlaceOf("BooleanLogic",
                          node("Tested", "veskBoolLogic", "Operation 1\nInputA u8:1") +
                              native("Tint", "ColourConstant", "0.5 0.5 0.5") +
                              link("Tint", "Out", "Surface", "Colour"),
                          "Out", "Override", "Native/Integer"));
  all.push_back(inPlaceOf("ExposeSurface", node("Tested", "veskExposeSurface", ""), "Colour",
                          "Colour", "Native/Colour"));
  all.push_back(
      inPlaceOf("ScalarComment",
                node("Tested", "veskGetScalarComment", "Setting {\n  CommentName \"gloss\"\n}"),
                "Scalar", "Specular", "Native/Scalar"));
  all.push_back(
      inPlaceOf("IntegerComment",
                node("Tested", "veskGetIntegerComment", "Setting {\n  CommentName \"steps\"\n}") +
                    native("Tint", "ColourConstant", "0.5 0.5 0.5") +
                    link("Tint", "Out", "Surface", "Colour"),
                "Integer", "Override", "Native/Integer"));
  all.push_back(
      inPlaceOf("ColourComment",
                node("Tested", "veskGetColourComment", "Setting {\n  CommentName \"tint\"\n}"),
                "Colour", "Colour", "Native/Colour"));
  all.push_back(
      inPlaceOf("VectorComment",
                node("Tested", "veskGetVectorComment", "Setting {\n  CommentName \"offset\"\n}"),
                "Vector", "Colour", "Native/Colour"));

  // Light queries: a Diffuse Shading node alone, then inside one, three
  // nested Light Groups and the Global Light Group node. Every group admits
  // every light, so the host does the same lighting work in each case and
  // the difference is the groups' own.
  const std::string diffuse = "Node \"Diffuse\" {\n  Native \"DiffuseShading\"\n}\n";
  const std::string everyLight = "FilterType 2\nFilter {\n  FilterString \"*\"\n}";
  all.push_back({"Lights/Unrestricted",
                 diffuse + link("Diffuse", "Colour", "Surface", "Diffuse Shading"), ""});
  all.push_back({"Lights/LightGroup",
                 diffuse + node("Group", "veskLightGroup", everyLight) +
                     link("Diffuse", "Colour", "Group", "Colour") +
                     link("Group", "Colour", "Surface", "Diffuse Shading"),
                 "Lights/Unrestricted", 1.2});
  std::string nested = diffuse, from = "Diffuse";
  for (int i = 0; i < 3; ++i) {
    const std::string group = "Group " + std::to_string(i);
    nested += node(group, "veskLightGroup", everyLight) + link(from, "Colour", group, "Colour");
    from = group;
  }
  all.push_back({"Lights/ThreeNestedLightGroups",
                 nested + link(from, "Colour", "Surface", "Diffuse Shading"), "Lights/Unrestricted",
                 1.5});
  all.push_back({"Lights/GlobalLightGroupNode",
                 diffuse + node("Group", "veskGlobalLightGroup", "") +
                     link("Diffuse", "Colour", "Group", "Colour") +
                     link("Group", "Colour", "Surface", "Diffuse Shading"),
                 "Lights/Unrestricted", 1.2});
  return all;
}

// The scene of one case, rendered as far as its first frame, and the rays
// that meet the floor, on a grid over both squares.
class NodeWorld {
 public:
  explicit NodeWorld(const std::string &graph) {
    host::Host::instance().reset();
    host::Host::instance().identity().setVersion(11, 0);
    host::scene::Scene &scene = host::SceneServices::instance().setScene(
        host::scene::readScene(sceneWith(graph), "module_nodes.scene"));
    render_ = std::make_unique<host::render::RenderScene>(host::render::buildRenderScene(scene));
    hooks_ = std::make_unique<host::shading::ModuleHooks>(
        scene, *render_, host::shading::layoutFor(host::Host::instance().identity()));
    hooks_->beforeRender();
    host::render::FrameInfo frame;
    frame.frame = 1;
    frame.time = 1.0 / 30.0;
    hooks_->beforeFrame(frame);
    if (!host::Host::instance().messages().records().empty()) {
      const host::MessageRecord &first = host::Host::instance().messages().records().front();
      throw std::runtime_error("the host refused the scene: " + first.line1.value_or("") + " " +
                               first.line2.value_or(""));
    }
    for (int i = 0; i < 16; ++i) {
      for (int j = 0; j < 16; ++j) {
        host::render::Ray ray;
        ray.origin = {-0.97f + 0.1234f * float(i), 3.0f, -0.97f + 0.1234f * float(j)};
        ray.direction = {0.0f, -1.0f, 0.0f};
        host::render::Hit hit;
        if (!render_->bvh.closestHit(ray, hit)) continue;
        rays_.push_back(ray);
        hits_.push_back(hit);
      }
    }
    if (hits_.empty()) throw std::runtime_error("no ray meets the floor");
  }

  ~NodeWorld() {
    hooks_->afterFrame(host::render::FrameInfo{});
    hooks_->afterRender();
    hooks_.reset();
    render_.reset();
    host::Host::instance().reset();
  }

  NodeWorld(const NodeWorld &) = delete;
  NodeWorld &operator=(const NodeWorld &) = delete;

  std::size_t samples() const { return hits_.size(); }
  host::render::Colour shade(std::size_t i) { return hooks_->shade(hits_[i], rays_[i], 0); }

  // The first output of the global graph's node `name` that a colour input
  // takes; empty when it has none.
  std::string colourOutputOf(const std::string &name) const {
    const host::nodes::NodeEditor *graph =
        host::shading::globalGraph(host::SceneServices::instance().scene());
    const host::nodes::Node *node = graph ? graph->node(name) : nullptr;
    if (!node) return {};
    for (const auto &output : node->outputs()) {
      if (host::nodes::canConvert(output->type(), NOT_COLOR)) return output->name();
    }
    return {};
  }

 private:
  std::unique_ptr<host::render::RenderScene> render_;
  std::unique_ptr<host::shading::ModuleHooks> hooks_;
  std::vector<host::render::Ray> rays_;
  std::vector<host::render::Hit> hits_;
};

// The case of a node server that no case of nodeCases() measures: a new
// one, with the data it saves, its first output that a colour takes linked
// into the root's colour, against the native colour constant; printed, with
// no goal. So a new node is measured before it has a case chosen for it.
// std::runtime_error when the node has no such output.
inline Case defaultCase(const std::string &server) {
  const std::string tested = "Node \"Tested\" {\n  Server \"" + server + "\"\n}\n";
  std::string output;
  {
    const NodeWorld world(tested);
    output = world.colourOutputOf("Tested");
  }
  if (output.empty()) throw std::runtime_error("it has no output that a colour input takes");
  return inPlaceOf("Default/" + server, tested, output.c_str(), "Colour", "Native/Colour");
}

}  // namespace bench

#endif

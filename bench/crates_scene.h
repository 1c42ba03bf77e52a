// The lit-graph benchmarks' scene: a floor with boxes and balls close
// together under three distant lights, lit by DiffuseShading and
// SpecularShading nodes through Light Group nodes, either in the module's
// global graph or in each surface's own graph.
#ifndef BENCH_CRATES_SCENE_H
#define BENCH_CRATES_SCENE_H

#include <string>

namespace bench {

// Diffuse and specular shading, each through a light group of all three
// lights, into the root's shading colours.
constexpr const char *kLitGraph = R"(
      Node "Diffuse" {
        Native "DiffuseShading"
      }
      Node "Specular" {
        Native "SpecularShading"
        Set "Specular" 0.4
      }
      Node "Diffuse lights" {
        Server "veskLightGroup"
        Data {
          FilterType 2
          Filter {
            FilterString "Key|Rim|Fill"
          }
        }
      }
      Node "Specular lights" {
        Server "veskLightGroup"
        Data {
          FilterType 2
          Filter {
            FilterString "Key|Rim|Fill"
          }
        }
      }
      Link "Diffuse" "Colour" "Diffuse lights" "Colour"
      Link "Specular" "Colour" "Specular lights" "Colour"
      Link "Diffuse lights" "Colour" "Surface" "Diffuse Shading"
      Link "Specular lights" "Colour" "Surface" "Specular Shading"
)";

// A surface of the crates scene: with the module's shader when the graph
// is the global one, with the graph as its own otherwise.
inline std::string cratesSurface(const std::string &name, const char *colour, bool global) {
  std::string text = "  Surface \"" + name + "\" {\n    Color " + colour + "\n";
  if (global) {
    text += "    Shader \"veskTessaline\"\n";
  } else {
    text += "    Nodes {\n      Enabled 1\n      Data {\n" + std::string(kLitGraph) +
            "      }\n    }\n";
  }
  return text + "  }\n";
}

// A floor with boxes and balls close together under three distant lights,
// so that most shadow rays meet an opaque surface.
inline std::string cratesScene(bool global) {
  std::string text = "SceneVersion 1\n";
  if (global) {
    text +=
        "Server \"MasterHandler\" \"veskTessaline\" {\n  Data {\n    Enabled u8:1\n"
        "    Nodes {\n" +
        std::string(kLitGraph) + "    }\n  }\n}\n";
  }
  text += "ObjectFile \"Floor.lwo\" {\n  Plane {\n    Size 8.0 8.0\n    Surface \"Floor\"\n  }\n" +
          cratesSurface("Floor", "0.7 0.7 0.7", global) + "}\n";
  text +=
      "ObjectFile \"Crate.lwo\" {\n  Box {\n    Size 0.8 0.8 0.8\n    Center 0.0 0.4 0.0\n"
      "    Surface \"Crate\"\n  }\n" +
      cratesSurface("Crate", "0.6 0.4 0.2", global) + "}\n";
  text +=
      "ObjectFile \"Ball.lwo\" {\n  Sphere {\n    Radius 0.4\n    Center 0.0 0.4 0.0\n"
      "    Surface \"Ball\"\n  }\n" +
      cratesSurface("Ball", "0.8 0.2 0.2", global) + "}\n";
  text += "Object \"Floor\" {\n  File \"Floor.lwo\"\n}\n";
  for (int i = 0; i < 9; ++i) {
    const double x = -1.2 + 1.2 * (i % 3), z = -1.2 + 1.2 * (i / 3);
    text += std::string("Object \"Thing ") + std::to_string(i) + "\" {\n  File \"" +
            (i % 2 ? "Ball.lwo" : "Crate.lwo") + "\"\n  Position " + std::to_string(x) + " 0.0 " +
            std::to_string(z) + "\n}\n";
  }
  text += R"(Light "Key" {
  Type "Distant"
  Rotation 30.0 50.0 0.0
}
Light "Rim" {
  Type "Distant"
  Intensity 0.5
  Rotation 200.0 35.0 0.0
}
Light "Fill" {
  Type "Distant"
  Intensity 0.4
  Rotation 100.0 25.0 0.0
}
Camera "Camera" {
  Zoom 2.0
  Position 0.0 3.5 -6.0
  Aim 0.0 0.3 0.0
}
)";
  return text;
}

}  // namespace bench

#endif

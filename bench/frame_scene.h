// The frame-preparation benchmarks' scene: N objects, each its own object
// file with its own surface carrying the shader and a comment, and a global
// graph holding a Filter of every kind, a Light Group and a comment node,
// all of which read the scene as a frame begins. The Item Name filter with
// "Include Children" picks two items whatever N: the host finds an item's
// children by going over the whole scene, so picking a fixed share of a
// growing scene would measure that walk.
#ifndef BENCH_FRAME_SCENE_H
#define BENCH_FRAME_SCENE_H

#include <string>

namespace bench {

inline std::string filterNode(int index, const std::string &data) {
  return "Node \"Filter " + std::to_string(index) + "\" {\n  Server \"veskFilter\"\n  Data {\n" +
         data + "\n  }\n}\n";
}

inline std::string framePreparationGraph() {
  const char *kinds[] = {
      "FilterType 1\nFilter {\n  FilterString \"surface 1*|glass\"\n}",
      "FilterType 2\nFilter {\n  FilterString \"item 2|item 20\"\n  IncludeChildren u8:1\n}",
      "FilterType 3\nFilter {\n  FilterString \"item ?3*\"\n}",
      "FilterType 4\nFilter {\n  WeightMap \"paint\"\n}",
      "FilterType 5\nFilter {\n  FilterString \"*gloss=0.[1-3]*\"\n}",
      "FilterType 6\nFilter {\n  Object {\n    Name \"Item 7.lwo\"\n    Surface \"Surface 7\"\n  "
      "}\n}",
      "FilterType 7\nFilter {\n  Surface \"Surface 8\"\n}",
      "FilterType 8\nFilter {\n  Items {\n    Item \"Item 9\"\n  }\n}",
  };
  std::string nodes;
  std::string previous;
  for (int i = 0; i < 8; ++i) {
    nodes += filterNode(i + 1, kinds[i]);
    const std::string name = "Filter " + std::to_string(i + 1);
    if (!previous.empty()) {
      nodes += "Link \"" + previous + "\" \"Colour\" \"" + name + "\" \"baseColour\"\n";
    }
    previous = name;
  }
  nodes +=
      "Node \"Gloss\" {\n  Server \"veskGetColourComment\"\n  Data {\n"
      "Setting {\n  CommentName \"tint\"\n}\n  }\n}\n";
  nodes +=
      "Node \"Group\" {\n  Server \"veskLightGroup\"\n  Data {\n"
      "FilterType 2\nFilter {\n  FilterString \"Key*\"\n}\n  }\n}\n";
  nodes += "Link \"Gloss\" \"Colour\" \"Filter 1\" \"newColour\"\n";
  nodes += "Link \"" + previous + "\" \"Colour\" \"Group\" \"Colour\"\n";
  nodes += "Link \"Group\" \"Colour\" \"Surface\" \"Colour\"\n";
  return nodes;
}

inline std::string framePreparationScene(int items) {
  std::string text =
      "SceneVersion 1\nServer \"MasterHandler\" \"veskTessaline\" {\n  Data {\n"
      "    Enabled u8:1\n    Nodes {\n" +
      framePreparationGraph() + "    }\n  }\n}\n";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    text += "ObjectFile \"Objects/Item " + n +
            ".lwo\" {\n  Plane {\n    Size 1.0 1.0\n"
            "    Segments 1 1\n    Surface \"Surface " +
            n + "\"\n  }\n  Surface \"Surface " + n +
            "\" {\n    Shader \"veskTessaline\"\n  }\n}\n";
    text += "Object \"Item " + n + "\" {\n  File \"Objects/Item " + n + ".lwo\"\n" +
            "  Comment \"#s:gloss=0." + std::to_string(i % 10) + ";\"\n" +
            "  Comment \"*c:tint=1,0.9,0.8;\"\n}\n";
  }
  for (const char *light : {"Key", "Fill", "Rim", "Back"}) {
    text += "Light \"" + std::string(light) + "\" {\n  Type \"Point\"\n  Position 0.0 3.0 0.0\n}\n";
  }
  return text;
}

}  // namespace bench

#endif

// Reasons that `explain` gives, one table per node kind: each case a small
// scene, the verdict the module must give, and the claims the reason must
// rest on. Each selection case is also rendered with the node switching the
// quad in front of the camera between blue (no) and red (yes), so the
// verdict, its reason and the picture at the polygon's centre must agree.
#include <fstream>
#include <sstream>

#include <host/explain/explain.h>
#include <host/explain/reasoning.h>
#include <host/explain/report_writer.h>
#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/scene/scene_file.h>
#include <host/shading/module_hooks.h>
#include <host/shading/node_pictures.h>

#include "common/module_fixture.h"

namespace {

using host::explain::Report;
using host::explain::Verdict;

// A quad across the camera's view, its weight maps: "paint" is 0.4 at the
// quad's centre but 0.6 in the middle of its first triangle; "full" is 1
// everywhere; "partial" has no value at point 0, a corner of the triangle
// that holds the centre. "Red" and "Blue" feed the switch that the case's node drives.
std::string caseScene(const std::string &nodes, const std::string &objects = {},
                      const std::string &extra = {}) {
  return R"(SceneVersion 1
Server "MasterHandler" "veskTessaline" {
  Data {
    Enabled u8:1
    Nodes {
      Node "Red" {
        Native "ColourConstant"
        Set "Value" 1 0 0
      }
      Node "Blue" {
        Native "ColourConstant"
        Set "Value" 0 0 1
      }
      Node "Switch" {
        Native "Mixer"
      }
      Link "Blue" "Out" "Switch" "A"
      Link "Red" "Out" "Switch" "B"
      Link "Switch" "Out" "Surface" "Colour Override"
)" + nodes +
         R"(    }
  }
}
ObjectFile "Objects/Quad.lwo" {
  Mesh {
    Point -1.0 -1.0 0.0
    Point 1.0 -1.0 0.0
    Point 1.0 1.0 0.0
    Point -1.0 1.0 0.0
    Polygon "Quad" 0 1 2 3
  }
  WeightMap "paint" {
    Point 0 0.0
    Point 1 1.0
    Point 2 0.8
    Point 3 0.0
  }
  WeightMap "partial" {
    Point 1 1.0
    Point 2 1.0
    Point 3 1.0
  }
  WeightMap "full" {
    Point 0 1.0
    Point 1 1.0
    Point 2 1.0
    Point 3 1.0
  }
  Surface "Quad" {
    Shader "veskTessaline"
  }
}
ObjectFile "Objects/Rig.lwo" {
  Box {
    Surface "Rig"
  }
  Surface "Rig" {
  }
}
)" + (objects.empty() ? "Object \"Quad\" {\n  File \"Objects/Quad.lwo\"\n}\n" : objects) +
         extra + R"(Camera "Camera" {
  Position 0.0 0.0 -3.0
  Aim 0.0 0.0 0.0
}
)";
}

// A Filter "F" whose Logic output drives the switch.
std::string filter(const std::string &data, const std::string &links = {}) {
  return "      Node \"F\" {\n        Server \"veskFilter\"\n        Data {\n" + data +
         "        }\n      }\n      Link \"F\" \"Logic\" \"Switch\" \"Blend\"\n" + links;
}

// A Boolean Logic node "L" driving the switch.
std::string logic(const std::string &data, const std::string &links = {}) {
  return "      Node \"L\" {\n        Server \"veskBoolLogic\"\n        Data {\n" + data +
         "        }\n      }\n      Link \"L\" \"Out\" \"Switch\" \"Blend\"\n" + links;
}

// A Filter "Zero" that selects nothing: a yes/no input of 0.
const std::string kZero = R"(      Node "Zero" {
        Server "veskFilter"
        Data {
          FilterType 1
          Filter {
            FilterString "nothing"
          }
        }
      }
)";

const std::string kRigAndQuad = R"(Object "Rig" {
  File "Objects/Rig.lwo"
  Position 0.0 0.0 -10.0
  Object "Quad" {
    File "Objects/Quad.lwo"
    Position 0.0 0.0 10.0
  }
}
)";

const std::string kRigMidAndQuad = R"(Object "Rig" {
  File "Objects/Rig.lwo"
  Position 0.0 0.0 -10.0
  Null "Mid" {
    Object "Quad" {
      File "Objects/Quad.lwo"
      Position 0.0 0.0 10.0
    }
  }
}
)";

const std::string kQuadUnderLamp = R"(Light "Lamp" {
  Comment "*c:tint=0.5,0.5,0.5;"
  Object "Quad" {
    File "Objects/Quad.lwo"
    Comment "#s:level=0.5;"
  }
}
)";

struct Case {
  const char *what;
  std::string scene;
  const char *node;
  bool selected;
  std::vector<std::string> claims;
};

class ReasonsTest : public ModuleTest {
 protected:
  host::scene::Scene &load(const std::string &text) {
    host::scene::Scene &scene =
        host::SceneServices::instance().setScene(host::scene::readScene(text, "case.scene"));
    scene.setPath("case.scene");
    return scene;
  }
  static Report explain(host::scene::Scene &scene) {
    return host::explain::explainScene(scene, host::shading::RecordLayout::V96, 0, 30.0);
  }
  // The colour of the pixel at the centre of a 9 x 9 render: the quad's centre.
  static host::render::Colour centrePixel(host::scene::Scene &scene) {
    const host::render::RenderScene world = host::render::buildRenderScene(scene);
    host::render::TilePool pool(1);
    host::render::FrameSettings settings;
    settings.width = 9;
    settings.height = 9;
    const host::render::FrameRenderer renderer(world, pool, settings);
    host::shading::ModuleHooks hooks(scene, world, host::shading::RecordLayout::V96);
    host::render::Colour centre;
    renderer.renderSequence(
        {0}, 30.0, hooks, [&](int, const host::render::Image &image) { centre = image.at(4, 4); });
    return centre;
  }
  static const host::explain::ObjectReport &object(const Report &report, const std::string &name) {
    for (const auto &object : report.objects) {
      if (object.name == name) return object;
    }
    throw std::runtime_error("no object " + name);
  }
  static const Verdict &verdictOf(const Report &report, const std::string &node) {
    for (const Verdict &verdict : object(report, "Quad").surfaces.at(0).verdicts) {
      if (verdict.node == node) return verdict;
    }
    throw std::runtime_error("no verdict of " + node);
  }

  // Verdict, claims and picture of each case agree.
  void check(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      resetAll();
      host::scene::Scene &scene = load(c.scene);
      const Report report = explain(scene);
      const Verdict &verdict = verdictOf(report, c.node);
      EXPECT_EQ(verdict.selected, c.selected);
      EXPECT_TRUE(verdict.explained) << verdict.reason;
      EXPECT_EQ(verdict.claims, c.claims);
      for (const std::string &claim : c.claims) {
        EXPECT_NE(verdict.reason.find(claim), std::string::npos) << verdict.reason;
        // The text form separates claims with "; ".
        EXPECT_EQ(claim.find("; "), std::string::npos) << claim;
      }
      const host::render::Colour pixel = centrePixel(scene);
      EXPECT_EQ(pixel.r > 0.5f, c.selected) << pixel.r << " " << pixel.b;
      EXPECT_EQ(pixel.b > 0.5f, !c.selected) << pixel.r << " " << pixel.b;
    }
  }
};

TEST_F(ReasonsTest, FilterReasonsAgreeWithTheVerdictAndThePicture) {
  check({
      {"surface name",
       caseScene(filter("          FilterType 1\n          Filter {\n"
                        "            FilterString \"qu*\"\n          }\n")),
       "F",
       true,
       {"surface name \"Quad\" matches \"qu*\""}},
      // The host reads patterns on its own: a star takes at least one
      // character; a class holds ranges; a bad alternative matches nothing.
      {"star needs a character",
       caseScene(filter("          FilterType 1\n          Filter {\n"
                        "            FilterString \"quad*\"\n          }\n")),
       "F",
       false,
       {"surface name \"Quad\" does not match \"quad*\""}},
      {"class, escape and alternatives",
       caseScene(filter("          FilterType 1\n          Filter {\n"
                        "            FilterString \"[abc|x\\\\*||[p-r]U?[c-e]\"\n          }\n")),
       "F",
       true,
       {"surface name \"Quad\" matches \"[abc|x\\*||[p-r]U?[c-e]\""}},
      // The probe is the polygon's centre (0.4 there), not the middle of its
      // first triangle (0.6 there).
      {"weight map at the polygon's centre",
       caseScene(filter("          FilterType 4\n          Filter {\n"
                        "            WeightMap \"paint\"\n          }\n")),
       "F",
       false,
       {"0 of 1 polygons pass the weight test (weight map \"paint\")",
        "at the polygon's centre the weight 0.4 is "
        "below the threshold 50 %"}},
      // The count is the filter's own test; what Invert makes of it follows.
      {"weight map inverted",
       caseScene(filter("          Invert u8:1\n          FilterType 4\n          Filter {\n"
                        "            WeightMap \"paint\"\n          }\n")),
       "F",
       true,
       {"0 of 1 polygons pass the weight test (weight map \"paint\"), so 1 of 1 polygons pass "
        "once inverted",
        "at the polygon's centre the weight 0.4 is below the threshold 50 %", "inverted"}},
      // The missing value is named by the mesh's point number.
      {"weight map without a value at a corner",
       caseScene(filter("          FilterType 4\n          Filter {\n"
                        "            WeightMap \"partial\"\n          }\n")),
       "F",
       false,
       {"0 of 1 polygons pass the weight test (weight map \"partial\")",
        "at the polygon's centre, the corner of its triangle at mesh point 0 has no value in "
        "the map"}},
      {"weight map under Logic",
       caseScene(filter("          LogicOperation 2\n          FilterType 4\n          Filter {\n"
                        "            WeightMap \"paint\"\n          }\n",
                        kZero + "      Link \"Zero\" \"Logic\" \"F\" \"Logic\"\n")),
       "F",
       false,
       {"0 of 1 polygons pass the weight test (weight map \"paint\"), before Logic and Invert",
        "at the polygon's centre the weight 0.4 is below the threshold 50 %",
        "combined with Logic = 0 (from \"Zero\") by OR"}},
      {"weight map threshold from the input",
       caseScene(filter("          FilterType 4\n          Filter {\n"
                        "            WeightMap \"paint\"\n          }\n",
                        "      Node \"Low\" {\n        Native \"ScalarConstant\"\n"
                        "        Set \"Value\" 0.3\n      }\n"
                        "      Link \"Low\" \"Out\" \"F\" \"weightThreshold\"\n")),
       "F",
       true,
       {"1 of 1 polygons pass the weight test (weight map \"paint\")",
        "at the polygon's centre the weight 0.4 "
        "reaches the threshold 30 % (from \"Low\")"}},
      {"weight map threshold animated",
       caseScene(filter("          FilterType 4\n          Filter {\n"
                        "            WeightMap \"paint\"\n            WeightThreshold {\n"
                        "              Value 0.5\n              Envelope 0 {\n"
                        "                Key 0.0 0.35\n                Key 1.0 0.9\n"
                        "              }\n            }\n          }\n")),
       "F",
       true,
       {"1 of 1 polygons pass the weight test (weight map \"paint\")",
        "at the polygon's centre the weight 0.4 "
        "reaches the threshold 35 % (animated)"}},
      // The module keeps the names sorted, whatever order they were written in.
      {"surface list by scene",
       caseScene(filter("          FilterType 7\n          Filter {\n"
                        "            Surface \"Rust\"\n            Surface \"Quad\"\n"
                        "          }\n")),
       "F",
       true,
       {"surface \"Quad\" is entry 1 of the surface list, sorted by name"}},
      // An entry names the object file by its name alone, not its path.
      {"surface list by object",
       caseScene(filter("          FilterType 6\n          Filter {\n"
                        "            Object {\n              Name \"Quad.lwo\"\n"
                        "              Surface \"Quad\"\n            }\n          }\n")),
       "F",
       true,
       {"the entry for object file name \"Quad.lwo\" lists \"Quad\", surface \"Quad\" among "
        "them"}},
      {"surface list by object, another file",
       caseScene(filter("          FilterType 6\n          Filter {\n"
                        "            Object {\n              Name \"Rig.lwo\"\n"
                        "              Surface \"Rig\"\n            }\n          }\n"),
                 kRigAndQuad),
       "F",
       false,
       {"no entry names object file name \"Quad.lwo\" (entries: \"Rig.lwo\")"}},
      // A connected Invert input wins over the check box.
      {"invert input over the check box",
       caseScene(filter("          Invert u8:1\n          FilterType 1\n          Filter {\n"
                        "            FilterString \"qu*\"\n          }\n",
                        kZero + "      Link \"Zero\" \"Logic\" \"F\" \"Invert\"\n")),
       "F",
       true,
       {"surface name \"Quad\" matches \"qu*\"",
        "not inverted: the Invert input is 0 (from \"Zero\") and overrides \"Invert Filter\""}},
      {"logic XOR",
       caseScene(filter("          LogicOperation 3\n          FilterType 1\n          Filter {\n"
                        "            FilterString \"qu*\"\n          }\n")),
       "F",
       false,
       {"surface name \"Quad\" matches \"qu*\"",
        "combined with Logic = 1 (not connected: its default) by XOR"}},
      // Unconnected, Logic counts as 1: under OR the filter is never asked.
      {"logic OR unconnected",
       caseScene(filter("          LogicOperation 2\n          FilterType 1\n          Filter {\n"
                        "            FilterString \"nothing\"\n          }\n")),
       "F",
       true,
       {"not looked at, Logic = 1 (not connected: its default) decides OR alone"}},
      // Include Children: the parent's object name is the one that matches.
      {"object name of a parent",
       caseScene(filter("          FilterType 3\n          Filter {\n"
                        "            FilterString \"rig\"\n            IncludeChildren u8:1\n"
                        "          }\n"),
                 kRigAndQuad),
       "F",
       true,
       {"parent \"Rig\"'s object name \"Rig\" matches \"rig\""}},
      // Which ancestor matched is said by its generation.
      {"item name of a grandparent",
       caseScene(filter("          FilterType 2\n          Filter {\n"
                        "            FilterString \"rig\"\n            IncludeChildren u8:1\n"
                        "          }\n"),
                 kRigMidAndQuad),
       "F",
       true,
       {"grandparent \"Rig\"'s item name matches \"rig\""}},
      // Item filters walk objects: a light above the item hands nothing down,
      // though its name or comment would match.
      {"item name under a light",
       caseScene(filter("          FilterType 2\n          Filter {\n"
                        "            FilterString \"lamp\"\n            IncludeChildren u8:1\n"
                        "          }\n"),
                 kQuadUnderLamp),
       "F",
       false,
       {"neither item name \"Quad\" nor a parent object's matches \"lamp\", not looking at "
        "light \"Lamp\" above it: the filter picks objects only"}},
      {"item comment under a light",
       caseScene(filter("          FilterType 5\n          Filter {\n"
                        "            FilterString \"*tint*\"\n            IncludeChildren u8:1\n"
                        "          }\n"),
                 kQuadUnderLamp),
       "F",
       false,
       {"no comment line of \"Quad\" or its parent objects matches \"*tint*\" (lines: "
        "\"#s:level=0.5;\"), not looking at light \"Lamp\" above it: the filter picks objects "
        "only"}},
      {"item comment without comment lines",
       caseScene(filter("          FilterType 5\n          Filter {\n"
                        "            FilterString \"tag:*\"\n          }\n")),
       "F",
       false,
       {"no comment line of \"Quad\" to match \"tag:*\": there are none"}},
      {"item name, children not included",
       caseScene(filter("          FilterType 2\n          Filter {\n"
                        "            FilterString \"rig\"\n          }\n"),
                 kRigAndQuad),
       "F",
       false,
       {"item name \"Quad\" does not match \"rig\""}},
      {"pass through",
       caseScene(filter("          PassThrough u8:1\n          FilterType 1\n          Filter {\n"
                        "            FilterString \"qu*\"\n          }\n")),
       "F",
       false,
       {"Pass Through is on"}},
  });
}

TEST_F(ReasonsTest, BooleanLogicReasonsAgreeWithTheVerdictAndThePicture) {
  check({
      {"and",
       caseScene(logic("          InputA u8:1\n          InputB u8:1\n")),
       "L",
       true,
       {"A = 1", "B = 1", "A AND B"}},
      {"xor inverted",
       caseScene(logic("          Operation 2\n          InputA u8:1\n          InputB u8:1\n"
                       "          Invert u8:1\n")),
       "L",
       true,
       {"A = 1", "B = 1", "A XOR B", "inverted"}},
      {"unknown operation acts as AND",
       caseScene(logic("          Operation 7\n          InputA u8:1\n")),
       "L",
       false,
       {"A = 1", "B = 0", "A AND B (operation 7 acts as AND)"}},
      {"invert input over the check box",
       caseScene(logic("          InputA u8:1\n          InputB u8:1\n          Invert u8:1\n",
                       kZero + "      Link \"Zero\" \"Logic\" \"L\" \"Invert\"\n")),
       "L",
       true,
       {"A = 1", "B = 1", "A AND B",
        "not inverted: the Invert input is 0 (from \"Zero\") and overrides \"Invert\""}},
  });
}

// What `explain` says the override sets is what the render shows at the
// quad's centre: the global graph's Colour Override at 100 %, after the
// surface's own graph and under the renderer's shadow rays.
TEST_F(ReasonsTest, TheColourExplainSetsIsTheColourTheRenderShows) {
  const auto quadScene = [](const std::string &global, const std::string &surface,
                            const std::string &rest) {
    return "SceneVersion 1\nServer \"MasterHandler\" \"veskTessaline\" {\n  Data {\n"
           "    Enabled u8:1\n    Nodes {\n" +
           global +
           "    }\n  }\n}\n"
           "ObjectFile \"Objects/Quad.lwo\" {\n  Mesh {\n    Point -1.0 -1.0 0.0\n"
           "    Point 1.0 -1.0 0.0\n    Point 1.0 1.0 0.0\n    Point -1.0 1.0 0.0\n"
           "    Polygon \"Quad\" 0 1 2 3\n  }\n  Surface \"Quad\" {\n"
           "    Shader \"veskTessaline\"\n" +
           surface + "  }\n}\nObject \"Quad\" {\n  File \"Objects/Quad.lwo\"\n}\n" + rest +
           "Camera \"Camera\" {\n  Position 0.0 0.0 -3.0\n  Aim 0.0 0.0 0.0\n}\n";
  };
  const std::string diffuse =
      "      Node \"D\" {\n        Native \"DiffuseShading\"\n      }\n"
      "      Link \"D\" \"Colour\" \"Surface\" \"Colour Override\"\n";
  // A box halfway between the quad's centre and a light above the camera.
  const auto boxInTheLight = [](const char *transparency) {
    return std::string(
               "ObjectFile \"Objects/Box.lwo\" {\n  Box {\n    Size 0.5 0.5 0.5\n"
               "    Surface \"Box\"\n  }\n  Surface \"Box\" {\n    Transparency ") +
           transparency +
           "\n  }\n}\nObject \"Box\" {\n  File \"Objects/Box.lwo\"\n"
           "  Position 0.0 1.5 -1.5\n}\nLight \"Lamp\" {\n  Type \"Point\"\n"
           "  Position 0.0 3.0 -3.0\n}\n";
  };
  const struct {
    const char *what;
    std::string scene;
    bool lit;
  } cases[] = {
      {"a clear box lets the light through", quadScene(diffuse, "", boxInTheLight("1.0")), true},
      {"an opaque box shadows", quadScene(diffuse, "", boxInTheLight("0.0")), false},
      {"the surface's own graph runs first",
       quadScene("      Node \"Own\" {\n        Server \"veskExposeSurface\"\n      }\n"
                 "      Link \"Own\" \"Colour\" \"Surface\" \"Colour Override\"\n",
                 "    Color 0.1 0.1 0.1\n    Nodes {\n      Enabled 1\n      Data {\n"
                 "        Node \"Violet\" {\n          Native \"ColourConstant\"\n"
                 "          Set \"Value\" 0.5 0.2 0.9\n        }\n"
                 "        Link \"Violet\" \"Out\" \"Surface\" \"Colour\"\n      }\n    }\n",
                 ""),
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    resetAll();
    host::scene::Scene &scene = load(c.scene);
    const Report report = explain(scene);
    const host::explain::SurfaceReport &surface = object(report, "Quad").surfaces.at(0);
    ASSERT_TRUE(surface.reached) << surface.why;
    ASSERT_EQ(surface.changes.size(), 1u);
    const std::vector<double> &after = surface.changes[0].after;
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[3], 1.0);
    const host::render::Colour pixel = centrePixel(scene);
    EXPECT_NEAR(after[0], pixel.r, 1e-4);
    EXPECT_NEAR(after[1], pixel.g, 1e-4);
    EXPECT_NEAR(after[2], pixel.b, 1e-4);
    EXPECT_EQ(pixel.r + pixel.g + pixel.b > 0.1f, c.lit) << pixel.r;
  }
}

TEST_F(ReasonsTest, CommentSourcesAreFoundByNameAndReadAsTheNodeReadsThem) {
  struct CommentCase {
    const char *what;
    const char *server;
    const char *name;
    std::vector<std::string> comments;
    std::vector<double> value;
    const char *source;
    bool underLight = false;        // the object is a child of a light
    bool lightUnderObject = false;  // ... which is a child of an object
  };
  const CommentCase cases[] = {
      // Another setting's line holds the same value: it is not the source.
      {"by name",
       "veskGetScalarComment",
       "gloss",
       {"#s:gloss=0.7;", "#s:other=0.7;"},
       {0.7},
       "own comment line 1"},
      {"the later line wins",
       "veskGetScalarComment",
       "gloss",
       {"#s:gloss=0.2;", "#s:gloss=0.7;"},
       {0.7},
       "own comment line 2"},
      {"an integer stops at the point",
       "veskGetIntegerComment",
       "steps",
       {"#i:steps=2.9;"},
       {2},
       "own comment line 1"},
      {"an exponent needs digits",
       "veskGetVectorComment",
       "offset",
       {"#v:offset=1e,2;"},
       {1, 2, 0},
       "own comment line 1"},
      {"the name is a pattern",
       "veskGetColourComment",
       "ti*",
       {"#c:tint=0,1,0;"},
       {0, 1, 0},
       "own comment line 1"},
      // The node reads no comments below a light, its own and the light's alike.
      {"below a light",
       "veskGetScalarComment",
       "gloss",
       {"#s:gloss=0.7;"},
       {0},
       "default (\"Lamp\", above it, is a light: comments under it are not read)",
       true},
      // Below an object, a light is walked like any parent.
      {"from a light between objects",
       "veskGetScalarComment",
       "gloss",
       {},
       {0.3},
       "inherited from light \"Lamp\" line 1",
       true,
       true},
  };
  for (const CommentCase &c : cases) {
    SCOPED_TRACE(c.what);
    resetAll();
    std::string comments;
    for (const std::string &line : c.comments) comments += "  Comment \"" + line + "\"\n";
    const std::string node = std::string("      Node \"C\" {\n        Server \"") + c.server +
                             "\"\n        Data {\n          Setting {\n"
                             "            CommentName \"" +
                             c.name + "\"\n          }\n        }\n      }\n";
    std::string quad = "Object \"Quad\" {\n  File \"Objects/Quad.lwo\"\n" + comments + "}\n";
    if (c.underLight) quad = "Light \"Lamp\" {\n  Comment \"*s:gloss=0.3;\"\n" + quad + "}\n";
    if (c.lightUnderObject) quad = "Null \"Rig\" {\n" + quad + "}\n";
    host::scene::Scene &scene = load(caseScene(node, quad));
    const Report report = explain(scene);
    const auto &values = object(report, "Quad").comments;
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].value, c.value);
    EXPECT_EQ(values[0].source, c.source);
    EXPECT_TRUE(values[0].explained);
  }
}

TEST_F(ReasonsTest, LightGroupReasonsAgreeWithTheLightsThatPass) {
  struct LightCase {
    const char *what;
    const char *data;
    std::vector<std::string> reasons;  // Key's, then Fill's
    std::vector<bool> admitted;
  };
  const LightCase cases[] = {
      // The star takes one character or more: "key*" would not match "Key".
      {"by name",
       "          FilterType 2\n          Filter {\n            FilterString \"k*\"\n"
       "          }\n",
       {"name \"Key\" matches \"k*\"", "name \"Fill\" does not match \"k*\""},
       {true, false}},
      {"pass through",
       "          PassThrough u8:1\n          FilterType 2\n          Filter {\n"
       "            FilterString \"key*\"\n          }\n",
       {"Pass Through is on: every light passes", "Pass Through is on: every light passes"},
       {true, true}},
      {"by comment",
       "          FilterType 3\n          Filter {\n            FilterString \"*main*\"\n"
       "          }\n",
       {"comment line \"the main light\" matches \"*main*\"", "has no comment lines"},
       {true, false}},
  };
  for (const LightCase &c : cases) {
    SCOPED_TRACE(c.what);
    resetAll();
    const std::string node = std::string(
                                 "      Node \"G\" {\n        Server \"veskLightGroup\"\n"
                                 "        Data {\n") +
                             c.data +
                             "        }\n      }\n      Link \"Red\" \"Out\" \"G\" \"Colour\"\n";
    host::scene::Scene &scene = load(caseScene(
        node, {}, "Light \"Key\" {\n  Comment \"the main light\"\n}\nLight \"Fill\" {\n}\n"));
    const Report report = explain(scene);
    // The node's group, then the scene's.
    ASSERT_EQ(report.lightGroups.size(), 2u);
    ASSERT_EQ(report.lightGroups[0].node, "G");
    const auto &lights = report.lightGroups[0].lights;
    ASSERT_EQ(lights.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(lights[i].reason, c.reasons[i]);
      EXPECT_EQ(lights[i].admitted, c.admitted[i]);
      EXPECT_TRUE(lights[i].explained);
    }
  }
}

// The scene docs/module-data.md shows for Surface List (by Object): an entry
// names the object file by its name, so the lamp loaded from another folder
// is selected too, and the vase with a surface of the same name is not.
TEST_F(ReasonsTest, SurfaceListByObjectNamesTheFileAsTheDocsShow) {
  std::ifstream in(std::string(TESSALINE_SOURCE_DIR) + "/docs/module-data.md");
  std::string line, text;
  bool inside = false, found = false;
  while (std::getline(in, line) && !found) {
    if (line.rfind("### Surface List (by Object)", 0) == 0) inside = true;
    if (inside && line == "```scene") {
      while (std::getline(in, line) && line != "```") text += line + "\n";
      found = true;
    }
  }
  ASSERT_TRUE(found);
  const Report report = explain(load(text));
  const struct {
    const char *object;
    bool selected;
    const char *claim;
  } expected[] = {
      {"Lamp", true,
       "the entry for object file name \"Lamp.lwo\" lists \"Glass\", surface \"Glass\" among them"},
      {"Spare lamp", true,
       "the entry for object file name \"Lamp.lwo\" lists \"Glass\", surface \"Glass\" among them"},
      {"Vase", false, "no entry names object file name \"Vase.lwo\" (entries: \"Lamp.lwo\")"},
  };
  for (const auto &e : expected) {
    SCOPED_TRACE(e.object);
    const Verdict &verdict = object(report, e.object).surfaces.at(0).verdicts.at(0);
    EXPECT_EQ(verdict.selected, e.selected);
    EXPECT_TRUE(verdict.explained);
    EXPECT_EQ(verdict.claims, std::vector<std::string>{e.claim});
  }
}

// Claims that do not give the module's answer are said as such, never
// printed as a reason.
TEST(Reasoning, ClaimsThatDisagreeWithTheVerdictAreNoReason) {
  Verdict verdict;
  verdict.selected = true;
  host::explain::Reasoning reasoning;
  reasoning.fact("surface name \"Quad\" does not match \"x*\"", false);
  reasoning.invert("inverted", false);
  host::explain::settle(verdict, reasoning, "Surface Name: surface name ...");
  EXPECT_FALSE(verdict.explained);
  EXPECT_EQ(verdict.reason,
            "the module says yes; no reason could be worked out: its claims give no (surface "
            "name \"Quad\" does not match \"x*\"; inverted)");

  reasoning.invert("inverted", true);
  host::explain::settle(verdict, reasoning, "words");
  EXPECT_TRUE(verdict.explained);
  EXPECT_EQ(verdict.reason, "words");
}

// Names from scenes may hold any bytes; the JSON form stays valid.
TEST(ExplainJson, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
  Report report;
  report.scene = "s.scene";
  host::explain::ObjectReport object;
  object.name = "Caf\xe9 \xc3\xa9 \xed\xa0\x80 \xf4\x90\x80\x80 \xc0\xaf \xe2\x82";
  object.file = "ok \xe2\x82\xac";
  report.objects.push_back(object);
  std::ostringstream json;
  host::explain::writeJson(report, json);
  const std::string text = json.str();
  // Well-formed sequences stay; each stray, over-long, surrogate, too-large
  // or cut byte becomes U+FFFD.
  EXPECT_NE(text.find("\"name\": \"Caf\\ufffd \xc3\xa9 \\ufffd\\ufffd\\ufffd "
                      "\\ufffd\\ufffd\\ufffd\\ufffd \\ufffd\\ufffd \\ufffd\\ufffd\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"file\": \"ok \xe2\x82\xac\""), std::string::npos);
}

}  // namespace

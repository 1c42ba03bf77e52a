// Every root input of the global graph, seen in a render: connecting it
// changes the pixels of the surfaces that carry the override's shader and
// no other pixel. The scene is built so that each input has something to
// change: a shiny, mirroring, half-clear sphere (the only surface with the
// shader), lit from the front and from behind, inside striped walls that
// shine by themselves (luminous, no diffuse: neither light nor shadow
// changes them).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/scene/scene_file.h>
#include <host/scene/surface.h>
#include <host/shading/module_hooks.h>

#include "common/module_fixture.h"

namespace {

using host::render::Colour;

// A 48×36 frame gives 1728 pixels; the test below needs more than 400 of them on the sphere.
constexpr int kWidth = 48, kHeight = 36;

// Luminous stripes one unit wide across a wall at z = `z`, from x = -8 to 8
// (or from y = -8 to 8 when `across`).
std::string stripedWall(double z, bool across) {
  std::string mesh = "  Mesh {\n";
  // Boundaries i = 0..16 give s from -8 to 8 in unit steps. Each boundary adds two points, t = -8
  // then t = 8, so boundary i owns points 2i and 2i+1 (34 points in all).
  for (int i = 0; i <= 16; ++i) {
    const double s = -8.0 + i;
    for (double t : {-8.0, 8.0}) {
      const double x = across ? t : s, y = across ? s : t;
      mesh += "    Point " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
              "\n";
    }
  }
  // Quad i uses points 2i, 2i+1, 2i+3 and 2i+2: along boundary i, then back along boundary i+1,
  // which closes the strip. For example, i = 0 spans s = -8..-7 with points 0, 1, 3, 2 and is
  // Deep; odd i alternate to Pale.
  for (int i = 0; i < 16; ++i) {
    const int a = 2 * i;
    mesh += std::string("    Polygon ") + (i % 2 ? "\"Pale\" " : "\"Deep\" ") + std::to_string(a) +
            " " + std::to_string(a + 1) + " " + std::to_string(a + 3) + " " +
            std::to_string(a + 2) + "\n";
  }
  return mesh + "  }\n";
}

// The graph text goes inside the master's Nodes block with Enabled set; an empty graph gives the
// baseline render with no links.
std::string sceneWith(const std::string &graph) {
  return R"(SceneVersion 1
Server "MasterHandler" "veskTessaline" {
  Data {
    Enabled u8:1
    Nodes {
)" + graph +
         R"(    }
  }
}
ObjectFile "Subject.lwo" {
  Sphere {
    Radius 1.0
    Segments 32 16
    Surface "Subject"
  }
  Surface "Subject" {
    Color 0.8 0.3 0.2
    Diffuse 0.7
    Specular 0.5
    Glossiness 0.3
    Reflection 0.3
    Transparency 0.4
    RefractionIndex 1.0
    Smoothing 1
    Shader "veskTessaline"
  }
}
ObjectFile "Room.lwo" {
)" + stripedWall(4.0, false) +
         stripedWall(-8.0, true) + R"(  Plane {
    Size 30.0 30.0
    Center 0.0 -3.0 0.0
    Surface "Ground"
  }
  Surface "Pale" {
    Color 0.9 0.85 0.7
    Luminosity 1.0
    Diffuse 0.0
  }
  Surface "Deep" {
    Color 0.1 0.2 0.5
    Luminosity 1.0
    Diffuse 0.0
  }
  Surface "Ground" {
    Color 0.3 0.5 0.3
    Luminosity 1.0
    Diffuse 0.0
  }
}
Object "Subject" {
  File "Subject.lwo"
}
Object "Room" {
  File "Room.lwo"
}
Light "Key" {
  Type "Point"
  Position 1.5 2.0 -4.0
}
Light "Back" {
  Type "Point"
  Position 0.0 0.5 2.5
}
Camera "Camera" {
  Zoom 2.0
  Position 0.0 0.0 -4.0
  Aim 0.0 0.0 0.0
}
)";
}

// One node "In" linked from its output `output` to the root input `input`.
std::string oneNode(const std::string &type, const std::string &settings, const std::string &input,
                    const std::string &output = "Out") {
  // The node is always named "In", so each case's graph has exactly one such node and one link
  // into the root "Surface" node's named input.
  return "      Node \"In\" {\n        Native \"" + type + "\"\n" + settings +
         "      }\n      Link \"In\" \"" + output + "\" \"Surface\" \"" + input + "\"\n";
}
std::string scalar(const std::string &input, const std::string &value) {
  return oneNode("ScalarConstant", "        Set \"Value\" " + value + "\n", input);
}
std::string colour(const std::string &input, const std::string &value) {
  return oneNode("ColourConstant", "        Set \"Value\" " + value + "\n", input);
}

struct Rendered {
  std::vector<Colour> pixels;
  std::vector<bool> subject;  // the pixel's ray meets the sphere
};

class RootInputRenderTest : public ModuleTest {
 protected:
  // Installs the parsed scene, renders it with the module's hooks around the frame, and fails if
  // the host recorded any message. It then casts a primary ray through each pixel centre and
  // records whether the nearest hit is on the "Subject" surface; a miss counts as false.
  static Rendered render(const std::string &graph) {
    host::scene::Scene &scene = host::SceneServices::instance().setScene(
        host::scene::readScene(sceneWith(graph), "inputs.scene"));
    const host::render::RenderScene world = host::render::buildRenderScene(scene);
    host::render::TilePool pool(2);
    host::render::FrameSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    const host::render::FrameRenderer renderer(world, pool, settings);
    host::shading::ModuleHooks hooks(scene, world, host::shading::layoutFor(host().identity()));
    // `beforeRender` and `afterRender` bracket `renderFrame` with the same hooks object.
    hooks.beforeRender();
    const host::render::Image image = renderer.renderFrame(1, 1.0 / 30.0, hooks);
    hooks.afterRender();
    EXPECT_TRUE(host().messages().records().empty());

    Rendered out;
    out.pixels = image.pixels();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // The +0.5 aims at the pixel centre. The order, y then x, matches the row-major pixel
        // vector that `subject` is compared against by index.
        const host::render::Ray ray = world.camera.primaryRay(x + 0.5f, y + 0.5f, kWidth, kHeight);
        host::render::Hit hit;
        const bool found = world.bvh.closestHit(ray, hit);
        const host::scene::Surface *surface =
            found ? world.geometry.surface(world.geometry.triangle(hit.triangle).surface) : nullptr;
        out.subject.push_back(surface && surface->name == "Subject");
      }
    }
    return out;
  }
};

struct InputCase {
  const char *input;
  std::string graph;
  // Lower bound on changed sphere pixels; zero changes outside the sphere is checked separately.
  int fewestChanged;  // of the sphere's pixels
};

TEST_F(RootInputRenderTest, EachInputChangesTheShadedSurfaceAndNothingElse) {
  const std::string green = colour("Colour", "0.1 0.9 0.2");
  const InputCase cases[] = {
      {"Colour", green, 300},
      {"Luminosity", scalar("Luminosity", "0.6"), 300},
      {"Diffuse", scalar("Diffuse", "0.1"), 300},
      {"Specular", scalar("Specular", "0.0"), 20},
      {"Glossiness", scalar("Glossiness", "0.9"), 20},
      {"Reflection", scalar("Reflection", "0.9"), 300},
      {"Transparency", scalar("Transparency", "0.9"), 300},
      {"Refraction Index", scalar("Refraction Index", "1.6"), 100},
      {"Translucency", scalar("Translucency", "1.0"), 100},
      {"Normal", oneNode("VectorConstant", "        Set \"Value\" 0.0 1.0 0.0\n", "Normal"), 300},
      {"Colour Highlights", scalar("Colour Highlights", "1.0"), 20},
      {"Colour Filter", scalar("Colour Filter", "1.0"), 300},
      {"Diffuse Sharpness", scalar("Diffuse Sharpness", "1.0"), 100},
      {"Additive Transparency", scalar("Additive Transparency", "1.0"), 300},
      {"Reflection Blurring", scalar("Reflection Blurring", "0.5"), 50},
      {"Refraction Blurring", scalar("Refraction Blurring", "0.5"), 50},
      {"Override",
       green + "      Node \"Off\" {\n        Native \"IntegerConstant\"\n"
               "        Set \"Value\" 0\n      }\n"
               "      Link \"Off\" \"Out\" \"Surface\" \"Override\"\n",
       300},
      {"Diffuse Shading", colour("Diffuse Shading", "0.0 0.0 1.0"), 300},
      {"Specular Shading", colour("Specular Shading", "1.0 1.0 0.0"), 300},
      {"Reflection Shading", colour("Reflection Shading", "0.0 1.0 1.0"), 300},
      {"Refraction Shading", colour("Refraction Shading", "1.0 0.0 1.0"), 300},
      {"Material",
       oneNode("MaterialMaker", "        Set \"Diffuse\" 0.2 0.2 0.8\n", "Material", "Material"),
       300},
      {"Colour Override", colour("Colour Override", "1.0 1.0 1.0"), 300},
  };
  // The empty graph is the baseline for every case except Override.
  const Rendered plain = render("");
  // The green graph is the baseline for Override, so switching the graph off must differ from
  // green and not from plain.
  const Rendered green_ = render(green);
  int subjectPixels = 0;
  for (bool s : plain.subject) subjectPixels += s;
  // Guards against a camera or scene change that would leave too few sphere pixels for the
  // thresholds to mean anything.
  ASSERT_GT(subjectPixels, 400);

  for (const InputCase &c : cases) {
    SCOPED_TRACE(c.input);
    // Override is seen against the graph it switches off.
    const Rendered &before = std::string(c.input) == "Override" ? green_ : plain;
    const Rendered after = render(c.graph);
    // The mask comes from primary rays against geometry alone, so it must match; a mismatch means
    // the scene itself differed between renders.
    ASSERT_EQ(after.subject, before.subject);
    int changedInside = 0, changedOutside = 0;
    for (std::size_t i = 0; i < after.pixels.size(); ++i) {
      const Colour &a = after.pixels[i], &b = before.pixels[i];
      // Exact float comparison: any channel that differs at all counts as a change.
      const bool changed = a.r != b.r || a.g != b.g || a.b != b.b;
      (after.subject[i] ? changedInside : changedOutside) += changed;
    }
    // Any pixel off the sphere that changes means the input reached surfaces without the shader.
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GE(changedInside, c.fewestChanged);
  }
  // The control: an input given the value the surface has changes nothing.
  EXPECT_EQ(render(scalar("Diffuse", "0.7")).pixels, plain.pixels);
}

}  // namespace

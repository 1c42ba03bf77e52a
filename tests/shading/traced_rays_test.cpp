// Whole renders of small scenes whose one pixel can be worked out by hand:
// a mirror, a glass slab, a tinted pane's shadow. The camera looks along
// its axis through the single pixel of a 1 x 1 image.
#include <string>

#include <gtest/gtest.h>

#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/scene/scene_file.h>
#include <host/shading/module_hooks.h>
#include <host/shading/scene_instances.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using testing::near;

// `text` with every "$KEY" replaced by its value.
std::string fill(std::string text,
                 std::initializer_list<std::pair<const char *, std::string>> values) {
  for (const auto &[key, value] : values) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;) {
      text.replace(at, std::string(key).size(), value);
    }
  }
  return text;
}

class TracedRaysTest : public testing::ShadingTest {
 protected:
  // The colour of the pixel of a 1 x 1 render of `text`.
  static scene::Vec3 pixel(const std::string &text, int rayDepth = kDefaultRayDepth) {
    scene::Scene &loaded =
        SceneServices::instance().setScene(scene::readScene(text, "traced.scene"));
    const render::RenderScene world = render::buildRenderScene(loaded);
    render::TilePool pool(1);
    render::FrameSettings settings;
    settings.width = settings.height = 1;
    const render::FrameRenderer renderer(world, pool, settings);
    ModuleHooks hooks(loaded, world, RecordLayout::V96);
    hooks.setRayDepth(rayDepth);
    hooks.beforeRender();
    const render::Image image = renderer.renderFrame(1, 0.0, hooks);
    hooks.afterRender();
    SceneInstances::instance().clear();  // the next scene makes its own
    const render::Colour c = image.at(0, 0);
    return {c.r, c.g, c.b};
  }
};

// A mirror floor at y = 0 seen at 45 degrees; above it, a luminous sky of a
// known colour that lights nothing (no lights at all).
constexpr const char *kMirror = R"(SceneVersion 1
ObjectFile "World.lwo" {
  Plane {
    Size 20.0 20.0
    Surface "Mirror"
  }
  Plane {
    Size 40.0 40.0
    Center 0.0 3.0 0.0
    Surface "Sky"
  }
  Surface "Mirror" {
    Diffuse 0.0
    Reflection $MIRROR
  }
  Surface "Sky" {
    Color 0.2 0.4 0.6
    Luminosity 1.0
    Diffuse 0.0
  }
}
Object "World" {
  File "World.lwo"
}
Camera "Camera" {
  Position -1.0 1.0 0.0
  Aim 0.0 0.0 0.0
}
)";

TEST_F(TracedRaysTest, AMirrorSeesTheSkysColour) {
  EXPECT_TRUE(near(pixel(fill(kMirror, {{"$MIRROR", "1.0"}})), {0.2, 0.4, 0.6}, 1e-6));
  EXPECT_TRUE(near(pixel(fill(kMirror, {{"$MIRROR", "0.5"}})), {0.1, 0.2, 0.3}, 1e-6));
  EXPECT_TRUE(near(pixel(fill(kMirror, {{"$MIRROR", "1.0"}}), 0), {0, 0, 0}))
      << "no bounce allowed";
}

// A glass slab, y from -1 to 0, and under it at y = -2 a luminous green
// floor with a red strip across it. The camera's ray enters the slab at the
// origin at 45 degrees. Index 1.5 bends it to sin t = sin 45 / 1.5 inside;
// it leaves at x = tan t = 0.5345 and goes on at 45 degrees again: it meets
// the floor at x = 1.5345, on the strip (x from 1.45 to 1.62). Unbent, it
// would meet the floor at x = 2, on green.
constexpr const char *kSlab = R"(SceneVersion 1
ObjectFile "World.lwo" {
  Box {
    Size 20.0 1.0 20.0
    Center 0.0 -0.5 0.0
    Surface "Glass"
  }
  Plane {
    Size 40.0 40.0
    Center 0.0 -2.0 0.0
    Surface "Green"
  }
  Mesh {
    Point 1.45 -1.99 -5.0
    Point 1.45 -1.99 5.0
    Point 1.62 -1.99 5.0
    Point 1.62 -1.99 -5.0
    Polygon "Red" 0 1 2 3
  }
  Surface "Glass" {
    Diffuse 0.0
    Transparency 1.0
    RefractionIndex $INDEX
  }
  Surface "Green" {
    Color 0.0 1.0 0.0
    Luminosity 1.0
    Diffuse 0.0
  }
  Surface "Red" {
    Color 1.0 0.0 0.0
    Luminosity 1.0
    Diffuse 0.0
  }
}
Object "World" {
  File "World.lwo"
}
Camera "Camera" {
  Position -1.0 1.0 0.0
  Aim 0.0 0.0 0.0
}
)";

TEST_F(TracedRaysTest, AGlassSlabShiftsTheRaySideways) {
  EXPECT_TRUE(near(pixel(fill(kSlab, {{"$INDEX", "1.5"}})), {1, 0, 0}, 1e-6));
  EXPECT_TRUE(near(pixel(fill(kSlab, {{"$INDEX", "1.0"}})), {0, 1, 0}, 1e-6));
}

// A white floor lit straight from above by a distant light through a pane
// at y = 1 (transparency $CLEAR, red, colour filter 1); the camera looks at
// the floor from under the pane.
constexpr const char *kPane = R"(SceneVersion 1
ObjectFile "World.lwo" {
  Plane {
    Size 20.0 20.0
    Surface "Floor"
  }
  Plane {
    Size 6.0 6.0
    Center 0.0 1.0 0.0
    Surface "Pane"
  }
  Surface "Floor" {
    Color 1.0 1.0 1.0
    Diffuse 1.0
  }
  Surface "Pane" {
    Color 1.0 0.2 0.2
    Transparency $CLEAR
    ColorFilter 1.0
  }
}
Object "World" {
  File "World.lwo"
}
Light "Sun" {
  Rotation 0.0 90.0 0.0
}
Camera "Camera" {
  Position 0.0 0.5 -1.0
  Aim 0.0 0.0 0.0
}
)";

TEST_F(TracedRaysTest, ATransparentPaneFiltersItsShadow) {
  EXPECT_TRUE(near(pixel(fill(kPane, {{"$CLEAR", "0.5"}})), {0.5, 0.1, 0.1}, 1e-6));
  EXPECT_TRUE(near(pixel(fill(kPane, {{"$CLEAR", "0.0"}})), {0, 0, 0}, 1e-6));
  EXPECT_TRUE(near(pixel(fill(kPane, {{"$CLEAR", "1.0"}})), {1, 0.2, 0.2}, 1e-6));
}

// The pane again, with the module's shader on it alone and the global
// graph's "Transparency" input at $OVERRIDE: the shadow follows the
// overridden transparency, whatever the pane's own ($OWN).
constexpr const char *kOverriddenPane = R"(SceneVersion 1
Server "MasterHandler" "veskTessaline" {
  Data {
    Enabled u8:1
    Nodes {
      Node "Clear" {
        Native "ScalarConstant"
        Set "Value" $OVERRIDE
      }
      Link "Clear" "Out" "Surface" "Transparency"
    }
  }
}
ObjectFile "World.lwo" {
  Plane {
    Size 20.0 20.0
    Surface "Floor"
  }
  Plane {
    Size 6.0 6.0
    Center 0.0 1.0 0.0
    Surface "Pane"
  }
  Surface "Floor" {
    Color 1.0 1.0 1.0
    Diffuse 1.0
  }
  Surface "Pane" {
    Color 1.0 0.2 0.2
    Transparency $OWN
    ColorFilter 1.0
    Shader "veskTessaline"
  }
}
Object "World" {
  File "World.lwo"
}
Light "Sun" {
  Rotation 0.0 90.0 0.0
}
Camera "Camera" {
  Position 0.0 0.5 -1.0
  Aim 0.0 0.0 0.0
}
)";

TEST_F(TracedRaysTest, TheOverridesTransparencyDecidesThePanesShadow) {
  Host::instance().loadModule(defaultModulePath().string());
  // Lighter than the opaque pane's own shadow, darker than the clear one's.
  EXPECT_TRUE(near(pixel(fill(kOverriddenPane, {{"$OWN", "0.0"}, {"$OVERRIDE", "0.5"}})),
                   {0.5, 0.1, 0.1}, 1e-6));
  EXPECT_TRUE(near(pixel(fill(kOverriddenPane, {{"$OWN", "1.0"}, {"$OVERRIDE", "0.25"}})),
                   {0.25, 0.05, 0.05}, 1e-6));
  EXPECT_TRUE(Host::instance().messages().records().empty());
}

}  // namespace
}  // namespace host::shading

// A Filter node in the scene's global graph, through a render: the host
// hands each sample's polygon and the points around it to the node, so a
// weight map chooses the colour per sample.
#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/scene/scene_file.h>
#include <host/shading/module_hooks.h>

#include "common/module_fixture.h"

namespace {

// Two squares of one surface side by side, seen from above; the weight map
// "paint" is 1 on the left square's points and 0.2 on the right one's. The
// Filter node passes green where "paint" reaches 50 %, red elsewhere.
constexpr const char *kScene = R"(SceneVersion 1
Server "MasterHandler" "veskTessaline" {
  Data {
    Enabled u8:1
    Nodes {
      Node "Painted" {
        Server "veskFilter"
        Data {
          FilterType 4
          Filter {
            WeightMap "paint"
          }
        }
      }
      Node "Green" {
        Native "ColourConstant"
        Set "Value" 0.0 1.0 0.0
      }
      Node "Red" {
        Native "ColourConstant"
        Set "Value" 1.0 0.0 0.0
      }
      Link "Green" "Out" "Painted" "newColour"
      Link "Red" "Out" "Painted" "baseColour"
      Link "Painted" "Colour" "Surface" "Colour"
    }
  }
}
ObjectFile "Objects/Squares.lwo" {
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
    Color 1.0 1.0 1.0
    Diffuse 1.0
    Shader "veskTessaline"
  }
}
Object "Squares" {
  File "Objects/Squares.lwo"
}
Light "Bulb" {
  Type "Point"
  Position 0.0 3.0 0.0
}
Camera "Camera" {
  Position 0.0 3.0 -1.0
  Aim 0.0 0.0 0.0
}
)";

class FilterRenderTest : public ModuleTest {};

TEST_F(FilterRenderTest, AWeightMapChoosesTheColourOfEachSample) {
  host::scene::Scene &scene =
      host::SceneServices::instance().setScene(host::scene::readScene(kScene, "squares.scene"));
  const host::render::RenderScene world = host::render::buildRenderScene(scene);
  host::render::TilePool pool(2);
  host::render::FrameSettings settings;
  settings.width = 32;
  settings.height = 24;
  const host::render::FrameRenderer renderer(world, pool, settings);
  host::shading::ModuleHooks hooks(scene, world, host::shading::layoutFor(host().identity()));
  hooks.beforeRender();
  const host::render::Image image = renderer.renderFrame(1, 1.0 / 30.0, hooks);
  hooks.afterRender();

  int green = 0, red = 0;
  for (const host::render::Colour &pixel : image.pixels()) {
    green += pixel.g > 0.05f && pixel.r == 0.0f;
    red += pixel.r > 0.05f && pixel.g == 0.0f;
  }
  EXPECT_GT(green, 50);
  EXPECT_GT(red, 50);
  EXPECT_TRUE(host().messages().records().empty());
}

}  // namespace

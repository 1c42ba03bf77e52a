// render --aov: pictures of node outputs over the explain fixture, seen from
// its camera: the Boolean Logic mask, the comment colour, a scalar
// normalised over its range; file names; and the requests refused.
#include <fstream>
#include <sstream>

#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/scene/scene_file.h>
#include <host/shading/node_pictures.h>

#include "common/module_fixture.h"

namespace {

using host::shading::NodePicture;

std::string fixtureText() {
  std::ifstream in(std::string(TESSALINE_SOURCE_DIR) + "/tests/explain/fixture.scene");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class NodePictureTest : public ModuleTest {
 protected:
  // One frame of the fixture with pictures of `requests`.
  std::vector<NodePicture> pictures(const std::vector<std::string> &requests,
                                    bool withMaster = true) {
    host::scene::Scene &scene = host::SceneServices::instance().setScene(
        host::scene::readScene(fixtureText(), "fixture.scene"));
    if (!withMaster) scene.masters().clear();
    const host::render::RenderScene world = host::render::buildRenderScene(scene);
    host::render::TilePool pool(2);
    host::render::FrameSettings settings;
    settings.width = 48;
    settings.height = 32;
    const host::render::FrameRenderer renderer(world, pool, settings);
    std::vector<host::shading::NodePictureRequest> asked;
    for (const std::string &text : requests) asked.push_back({text});
    std::vector<NodePicture> made;
    host::shading::NodePictureHooks hooks(
        scene, world, host::shading::RecordLayout::V96, asked,
        [&](int, const std::vector<NodePicture> &pictures) { made = pictures; });
    renderer.renderSequence({0}, 30.0, hooks, {});
    return made;
  }
};

// Every pixel's display bytes, counted by value.
std::map<std::vector<unsigned char>, int> pixelCounts(const host::render::Image &image) {
  const std::vector<unsigned char> bytes = image.displayBytes();
  std::map<std::vector<unsigned char>, int> counts;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    ++counts[{bytes[i], bytes[i + 1], bytes[i + 2]}];
  }
  return counts;
}

TEST_F(NodePictureTest, MasksColoursAndScalarsBecomePixelsAsDocumented) {
  const std::vector<NodePicture> made = pictures({"Both", "Tint.Colour", "Named.Scalar"});
  ASSERT_EQ(made.size(), 3u);

  // "Both" holds only on the crate under Rig named in the list: black and
  // white, nothing between.
  EXPECT_EQ(made[0].node, "Both");
  EXPECT_EQ(made[0].output, "Out");
  EXPECT_EQ(made[0].mapping, "mask");
  const auto mask = pixelCounts(made[0].image);
  EXPECT_EQ(mask.size(), 2u);
  EXPECT_GT(mask.count({255, 255, 255}), 0u);

  // The comment colour as it is: red (inherited), green (own), white (default).
  EXPECT_EQ(made[1].mapping, "colour");
  const auto colours = pixelCounts(made[1].image);
  EXPECT_GT(colours.count({255, 0, 0}), 0u);
  EXPECT_GT(colours.count({0, 255, 0}), 0u);
  EXPECT_GT(colours.count({255, 255, 255}), 0u);

  // 2 off the wood, 4 on it: normalised over 2 .. 4, black and white.
  EXPECT_EQ(made[2].mapping, "scalar");
  EXPECT_DOUBLE_EQ(made[2].low, 2.0);
  EXPECT_DOUBLE_EQ(made[2].high, 4.0);
  const auto scalar = pixelCounts(made[2].image);
  EXPECT_EQ(scalar.size(), 2u);
  EXPECT_GT(scalar.count({255, 255, 255}), 0u);
}

TEST_F(NodePictureTest, RequestsThatNameNoPictureAreRefused) {
  const std::pair<const char *, const char *> cases[] = {
      {"Nope", "--aov \"Nope\": the global graph has no node \"Nope\""},
      {"Tint.Nope",
       "--aov \"Tint.Nope\": node \"Tint\" has no output \"Nope\" (its outputs: "
       "Colour)"},
      {"Surface", "--aov \"Surface\": the global graph has no node \"Surface\""},
      {"Stuff",
       "--aov \"Stuff\": a material has no picture; choose a colour, scalar, vector or "
       "integer output (outputs of \"Stuff\": Material)"},
  };
  for (const auto &[request, message] : cases) {
    SCOPED_TRACE(request);
    try {
      pictures({request});
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument &error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
    resetAll();
  }
}

// The module keeps its graph's editor while its shaders live, but without
// a master no graph applies: there is nothing to picture.
TEST_F(NodePictureTest, ASceneWithoutAMasterHasNoGlobalGraph) {
  try {
    pictures({"Both"}, false);
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument &error) {
    EXPECT_EQ(std::string(error.what()), "--aov \"Both\": the scene has no global graph");
  }
}

TEST(NodePicturePath, NamesTheNodeAndOutputBesideTheImage) {
  const struct {
    const char *image, *node, *output, *path;
  } cases[] = {
      {"out/shot.png", "Shelf glass", "Out", "out/shot.Shelf_glass.Out.png"},
      {"out/shot_0007.png", "Mask", "Logic", "out/shot_0007.Mask.Logic.png"},
      {"shot", "a/b:c", "Out", "shot.a_b_c.Out.png"},
      {"dir.v2/shot", "N", "O", "dir.v2/shot.N.O.png"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(host::shading::nodePicturePath(c.image, c.node, c.output), c.path) << c.image;
  }
}

}  // namespace

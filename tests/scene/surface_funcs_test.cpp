// "Surface Functions 3" over the fixture scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lwsdk/surface.h>

#include "scene_fixture.h"

namespace host::testing {
namespace {

using ::testing::ElementsAre;

class SurfaceFuncsTest : public SceneTest {
 protected:
  // Each case loads the fixture scene first, so the surface global sees Floor.lwo and Cup.lwo.
  void SetUp() override {
    SceneTest::SetUp();
    useScene();
    surfaces = global<LWSurfaceFuncs>(LWSURFACEFUNCS_GLOBAL);
    ASSERT_NE(surfaces, nullptr);
  }

  // The list ends at a null entry; each surface becomes "file:surface" so tests can check both
  // parts.
  std::vector<std::string> names(LWSurfaceID *list) {
    std::vector<std::string> out;
    for (; *list; ++list)
      out.push_back(std::string(surfaces->sceneObject(*list)) + ":" + surfaces->name(*list));
    return out;
  }

  LWSurfaceFuncs *surfaces = nullptr;
};

TEST_F(SurfaceFuncsTest, WalksEverySurfaceFileByFile) {
  std::vector<std::string> all;
  for (LWSurfaceID s = surfaces->first(); s; s = surfaces->next(s))
    all.push_back(surfaces->name(s));
  // Floor.lwo is declared before Cup.lwo in the fixture, so its surface comes first, then Cup's
  // Glaze and Rim.
  EXPECT_THAT(all, ElementsAre("Floor", "Glaze", "Rim"));
}

TEST_F(SurfaceFuncsTest, FindsSurfacesByObjectFileAndByName) {
  EXPECT_THAT(names(surfaces->byObject("Objects/Cup.lwo")),
              ElementsAre("Objects/Cup.lwo:Glaze", "Objects/Cup.lwo:Rim"));
  // An unknown or null file name still yields a list, just an empty one, since names() reads it
  // straight away.
  EXPECT_THAT(names(surfaces->byObject("Objects/None.lwo")), ElementsAre());
  EXPECT_THAT(names(surfaces->byObject(nullptr)), ElementsAre());
  EXPECT_THAT(names(surfaces->byName("Floor", nullptr)), ElementsAre("Objects/Floor.lwo:Floor"));
  // The file argument narrows a name lookup: Floor exists, but not in Cup.lwo.
  EXPECT_THAT(names(surfaces->byName("Floor", "Objects/Cup.lwo")), ElementsAre());
  EXPECT_THAT(names(surfaces->byName(nullptr, nullptr)), ElementsAre());
}

TEST_F(SurfaceFuncsTest, ReadsChannelValues) {
  LWSurfaceID glaze = surfaces->byName("Glaze", nullptr)[0];
  ASSERT_NE(glaze, nullptr);
  const double *color = surfaces->getFlt(glaze, SURF_COLOR);
  ASSERT_NE(color, nullptr);
  EXPECT_THAT(std::vector<double>(color, color + 3), ElementsAre(0.9, 0.1, 0.1));
  EXPECT_EQ(*surfaces->getFlt(glaze, SURF_SPECULAR), 0.5);
  // The fixture sets no refraction index, so the default 1.0 is read; an unknown channel name
  // gives nullptr.
  EXPECT_EQ(*surfaces->getFlt(glaze, SURF_REFRACTION_INDEX), 1.0);
  EXPECT_EQ(surfaces->getFlt(glaze, "Sparkle"), nullptr);
  EXPECT_EQ(surfaces->getInt(glaze, SURF_SMOOTHING), 1);
  // Every surface has an editor, made when first asked for.
  const NodeEditorID editor = surfaces->getNodeEditor(glaze);
  EXPECT_NE(editor, nullptr);
  EXPECT_EQ(surfaces->getNodeEditor(glaze), editor);
}

TEST_F(SurfaceFuncsTest, SurfacesOfAReplacedSceneAreGone) {
  LWSurfaceID glaze = surfaces->byName("Glaze", nullptr)[0];
  // Loading the fixture again replaces the scene, so the old id must resolve to nothing rather
  // than to the new Glaze.
  useScene();
  EXPECT_EQ(surfaces->name(glaze), nullptr);
  EXPECT_EQ(surfaces->next(glaze), nullptr);
  EXPECT_EQ(surfaces->getFlt(glaze, SURF_COLOR), nullptr);
  EXPECT_STREQ(surfaces->name(surfaces->byName("Glaze", nullptr)[0]), "Glaze");
}

}  // namespace
}  // namespace host::testing

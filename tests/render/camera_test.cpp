// Primary rays: which way the ray through a known image point goes, for the
// camera's placements a scene can give.
#include <gtest/gtest.h>

#include <host/render/camera.h>
#include <host/scene/scene_file.h>

#include "render_fixture.h"

namespace host::render {
namespace {

// The expected vector is normalized but the ray's direction is not, so this also checks that
// primaryRay returns a unit direction.
void expectDirection(const Ray &ray, Vec3 expected) {
  const Vec3 e = normalize(expected);
  EXPECT_NEAR(ray.direction.x, e.x, 1e-5f);
  EXPECT_NEAR(ray.direction.y, e.y, 1e-5f);
  EXPECT_NEAR(ray.direction.z, e.z, 1e-5f);
}

// For example, FirstPixelCentre at (0.5, 0.5) gives -1 + 2 × 0.5 / 200 = -0.995 across and 0.5 -
// 0.5 / 100 = 0.495 up.
struct PointCase {
  const char *name;
  float x, y;      // image point, pixels from the top-left corner of 200 x 100
  Vec3 direction;  // for zoom 1 at the origin, looking along +Z
};

// With zoom 1 the image spans -1..1 across and -0.5..0.5 up at distance 1.
const PointCase kPoints[] = {
    {"Centre", 100, 50, {0, 0, 1}},
    {"LeftEdge", 0, 50, {-1, 0, 1}},
    {"RightEdge", 200, 50, {1, 0, 1}},
    {"TopLeftCorner", 0, 0, {-1, 0.5f, 1}},
    {"BottomRightCorner", 200, 100, {1, -0.5f, 1}},
    {"FirstPixelCentre", 0.5f, 0.5f, {-0.995f, 0.495f, 1}},
};

// Each row of kPoints becomes one test, named by its name field in the instantiation below.
class CameraPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(CameraPoint, RayGoesThroughTheImagePlane) {
  const PointCase &c = GetParam();
  const Camera camera({0, 0, 0}, {0, 0, 0}, 1.0);
  const Ray ray = camera.primaryRay(c.x, c.y, 200, 100);
  // Only the x of the origin is checked.
  EXPECT_EQ(ray.origin.x, 0.0f);
  expectDirection(ray, c.direction);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraPoint, ::testing::ValuesIn(kPoints),
                         [](const auto &info) { return std::string(info.param.name); });

// At this zoom, the left edge of a 100 × 100 image should be half the field, 30 degrees, off the
// axis. The direction's x is negated in atan2 because the left edge lies at negative x.
TEST(Camera, ZoomSetsTheHorizontalFieldOfView) {
  scene::Camera sceneCamera;
  sceneCamera.zoom = scene::Camera::zoomForFieldOfView(60.0);
  const Camera camera({0, 0, 0}, {0, 0, 0}, sceneCamera.zoom);
  const Ray edge = camera.primaryRay(0, 50, 100, 100);
  EXPECT_NEAR(std::atan2(-edge.direction.x, edge.direction.z) * 180.0 / 3.14159265358979, 30.0,
              1e-4);
}

// Each of zero, a negative zoom and NaN must throw invalid_argument.
TEST(Camera, RefusesUnusableZoom) {
  for (double zoom : {0.0, -1.0, std::nan("")}) {
    EXPECT_THROW(Camera({0, 0, 0}, {0, 0, 0}, zoom), std::invalid_argument) << zoom;
  }
}

// Expected world values. Forward and up need not be unit length, since the test normalizes them.
struct PlacementCase {
  const char *name;
  const char *items;  // scene items; the camera is named "Camera"
  Vec3 position, forward, up;
};

// In AimOverridesHeadingAndPitch, forward is the aim minus the position: (0, 0.5, 0) - (0, 2, -6)
// = (0, -1.5, 6). Its up (0, 6, 1.5) is perpendicular, since -9 + 9 = 0. In ParentTurnsAndMoves,
// the rig's 90 degree heading turns the camera's local z of 2 into +X, so the camera sits at 5 + 2
// = 7.
const PlacementCase kPlacements[] = {
    {"Unturned", "Camera \"Camera\" {\nPosition 1 2 3\n}\n", {1, 2, 3}, {0, 0, 1}, {0, 1, 0}},
    {"HeadingTurnsTowardsX",
     "Camera \"Camera\" {\nRotation 90 0 0\n}\n",
     {0, 0, 0},
     {1, 0, 0},
     {0, 1, 0}},
    {"PitchTurnsDown",
     "Camera \"Camera\" {\nRotation 0 90 0\n}\n",
     {0, 0, 0},
     {0, -1, 0},
     {0, 0, 1}},
    {"BankTurnsUpTowardsMinusX",
     "Camera \"Camera\" {\nRotation 0 0 90\n}\n",
     {0, 0, 0},
     {0, 0, 1},
     {-1, 0, 0}},
    {"AimOverridesHeadingAndPitch",
     "Camera \"Camera\" {\nPosition 0 2 -6\nRotation 45 10 0\nAim 0 0.5 0\n}\n",
     {0, 2, -6},
     {0, -1.5f, 6},
     {0, 6, 1.5f}},
    {"ParentTurnsAndMoves",
     "Null \"Rig\" {\nPosition 5 0 0\nRotation 90 0 0\nCamera \"Camera\" {\nPosition 0 0 2\n}\n}\n",
     {7, 0, 0},
     {1, 0, 0},
     {0, 1, 0}},
    {"AimInWorldSpaceUnderParent",
     "Null \"Rig\" {\nPosition 0 0 -4\nRotation 180 0 0\nCamera \"Camera\" {\nAim 3 0 -4\n}\n}\n",
     {0, 0, -4},
     {1, 0, 0},
     {0, 1, 0}},
};

class CameraPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CameraPlacement, FollowsTheItem) {
  const PlacementCase &c = GetParam();
  // The table holds only items, so the header line is prefixed here.
  const auto scene = testing::readTestScene(std::string("SceneVersion 1\n") + c.items);
  const scene::Item *item = scene->item(scene->firstItem(scene::ItemType::Camera));
  ASSERT_NE(item, nullptr);
  const Camera camera = Camera::fromItem(*scene, *item);
  EXPECT_NEAR(camera.position().x, c.position.x, 1e-5f);
  EXPECT_NEAR(camera.position().y, c.position.y, 1e-5f);
  EXPECT_NEAR(camera.position().z, c.position.z, 1e-5f);
  // The centre of an odd-sized image looks along forward; its upper
  // neighbour leans towards up.
  expectDirection(camera.primaryRay(50.5f, 50.5f, 101, 101), c.forward);
  const Vec3 up = normalize(c.up);
  EXPECT_NEAR(dot(camera.up(), up), 1.0f, 1e-5f);
  // Right is expected to be up × forward, and a dot product near 1 of two unit vectors means they
  // point the same way.
  EXPECT_NEAR(dot(camera.right(), cross(up, normalize(c.forward))), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto &info) { return std::string(info.param.name); });

// A scene with only a Null item must make fromItem throw.
TEST(Camera, FromItemRefusesItemsThatAreNoCamera) {
  const auto scene = testing::readTestScene("SceneVersion 1\nNull \"Rig\"\n");
  EXPECT_THROW(Camera::fromItem(*scene, *scene->items().front()), std::invalid_argument);
}

}  // namespace
}  // namespace host::render

// The scene's objects as triangles: fans of polygons, placement in the
// world, and the corner normals smoothing gives.
#include <gtest/gtest.h>

#include <cmath>

#include <host/render/scene_geometry.h>
#include <host/render/world_transform.h>
#include <host/scene/placement.h>

#include "render_fixture.h"

namespace host::render {
namespace {

using testing::readTestScene;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SceneGeometry, PolygonsBecomeFansThatRememberTheirPolygon) {
  scene::Scene scene;
  scene::ObjectFile &file = scene.addObjectFile("shapes.lwo");
  for (int i = 0; i < 5; ++i) {
    file.mesh.points.push_back({float(std::cos(i * 1.2566)), float(std::sin(i * 1.2566)), 0});
  }
  file.mesh.points.push_back({0, 0, 1});
  file.mesh.polygons = {
      {{0, 1, 2}, "A"},        // a triangle
      {{0, 1, 2, 3}, "A"},     // a quad
      {{0, 1, 2, 3, 4}, "B"},  // a pentagon
      {{0, 5}, "A"},           // a line: not rendered
      {{0, 1, 99}, "A"},       // names a point the mesh lacks: left out
      {{0, 1, 5}, "C"},        // a surface the file does not have
  };
  scene.addSurface(file, "A");
  scene.addSurface(file, "B");
  const LWItemID id = scene.addObject("Shapes", "shapes.lwo").id;

  const Geometry geometry = buildGeometry(scene);
  const std::uint32_t polygons[] = {0, 1, 1, 2, 2, 2, 5};
  ASSERT_EQ(geometry.triangleCount(), std::size(polygons));
  for (std::uint32_t i = 0; i < geometry.triangleCount(); ++i) {
    const Triangle &t = geometry.triangle(i);
    EXPECT_EQ(t.polygon, polygons[i]) << i;
    EXPECT_EQ(t.item, id);
    EXPECT_EQ(geometry.surface(t.surface),
              t.polygon == 5 ? nullptr : file.findSurface(t.polygon == 2 ? "B" : "A"));
  }
  // The pentagon's fan: (0 1 2) (0 2 3) (0 3 4).
  EXPECT_EQ(geometry.triangle(5).vertices, (std::array<std::uint32_t, 3>{0, 3, 4}));
}

TEST(SceneGeometry, ObjectsArePlacedThroughTheirParents) {
  const auto scene = readTestScene(R"(SceneVersion 1
ObjectFile "dot.lwo" {
  Mesh {
    Point 1 0 0
    Point 0 1 0
    Point 0 0 1
    Polygon "Default" 0 1 2
  }
}
Null "Top" {
  Position 1 2 3
  Rotation 30 20 10
  Scale 2 1 0.5
  Null "Middle" {
    Position -1 0 4
    Rotation 0 -45 90
    Object "Dot" {
      File "dot.lwo"
      Position 0.5 0.5 0.5
      Rotation 10 0 0
      Scale 1 3 1
    }
  }
}
)");
  const scene::Item &dot = *scene->item(3);
  const Affine world = worldTransform(*scene, dot);
  const scene::Vec3 origin = world.point({0, 0, 0}), expected = scene::worldPosition(*scene, dot);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(origin[i], expected[i], 1e-12);

  const Geometry geometry = buildGeometry(*scene);
  ASSERT_EQ(geometry.vertexCount(), 3u);
  const scene::Vec3 points[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const scene::Vec3 p = world.point(points[i]);
    expectNear(geometry.vertex(i), {float(p[0]), float(p[1]), float(p[2])});
  }
}

// A unit cube around the origin whose faces share its eight corners.
constexpr const char *kWeldedCube = R"(  Mesh {
    Point -0.5 -0.5 -0.5
    Point 0.5 -0.5 -0.5
    Point 0.5 0.5 -0.5
    Point -0.5 0.5 -0.5
    Point -0.5 -0.5 0.5
    Point 0.5 -0.5 0.5
    Point 0.5 0.5 0.5
    Point -0.5 0.5 0.5
    Polygon "Box" 0 3 2 1
    Polygon "Box" 4 5 6 7
    Polygon "Box" 0 1 5 4
    Polygon "Box" 3 7 6 2
    Polygon "Box" 0 4 7 3
    Polygon "Box" 1 2 6 5
  }
)";
// The box primitive: every face has points of its own.
constexpr const char *kUnweldedBox = "  Box {\n    Surface \"Box\"\n  }\n";

// The corner normals of a cube, for smoothing settings.
struct SmoothingCase {
  const char *name;
  const char *shape;
  const char *surface;  // lines of the cube's Surface block
  bool blended;         // corner normals are the mean of the three faces
};

const SmoothingCase kSmoothing[] = {
    {"Off", kWeldedCube, "", false},
    {"OnBelowTheCubeAngle", kWeldedCube, "Smoothing 1\n", false},
    {"OnAboveTheCubeAngle", kWeldedCube, "Smoothing 1\nSmoothingAngle 91\n", true},
    // Smoothing follows shared points, as modellers expect: faces with
    // points of their own keep a hard edge.
    {"UnweldedFacesStayFlat", kUnweldedBox, "Smoothing 1\nSmoothingAngle 91\n", false},
};

class CubeSmoothing : public ::testing::TestWithParam<SmoothingCase> {};

TEST_P(CubeSmoothing, CornersFollowTheSmoothingAngle) {
  const auto scene =
      readTestScene(std::string("SceneVersion 1\nObjectFile \"box.lwo\" {\n") + GetParam().shape +
                    "  Surface \"Box\" {\n" + GetParam().surface + R"(  }
}
Object "Box" {
  File "box.lwo"
}
)");
  const Geometry geometry = buildGeometry(*scene);
  ASSERT_EQ(geometry.triangleCount(), 12u);
  for (std::uint32_t i = 0; i < geometry.triangleCount(); ++i) {
    const auto corners = geometry.corners(i);
    const auto &normals = geometry.cornerNormals(i);
    const Vec3 face = normalize(cross(corners[1] - corners[0], corners[2] - corners[0]));
    for (int k = 0; k < 3; ++k) {
      // Corners sit at (+-0.5, +-0.5, +-0.5): the blend of the three faces
      // points outwards along the corner's diagonal.
      const Vec3 expected = GetParam().blended ? normalize(corners[k]) : face;
      expectNear(normals[k], expected);
    }
    // Facing outwards.
    EXPECT_GT(dot(face, corners[0]), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CubeSmoothing, ::testing::ValuesIn(kSmoothing),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SceneGeometry, SmoothedSphereNormalsPointAwayFromTheCentre) {
  const auto scene = readTestScene(R"(SceneVersion 1
ObjectFile "ball.lwo" {
  Sphere {
    Segments 24 12
    Center 1 2 3
    Surface "Ball"
  }
  Surface "Ball" {
    Smoothing 1
  }
}
Object "Ball" {
  File "ball.lwo"
}
)");
  const Geometry geometry = buildGeometry(*scene);
  for (std::uint32_t i = 0; i < geometry.triangleCount(); ++i) {
    const auto corners = geometry.corners(i);
    for (int k = 0; k < 3; ++k) {
      const Vec3 radial = normalize(corners[k] - Vec3{1, 2, 3});
      EXPECT_GT(dot(geometry.cornerNormals(i)[k], radial), 0.999f) << i << " " << k;
    }
  }
}

// Two polygons folded by 30 degrees along a shared edge: smoothed together
// when they share a surface, each flat when they do not.
TEST(SceneGeometry, SmoothingStaysWithinASurface) {
  for (const char *second : {"Same", "Other"}) {
    scene::Scene scene;
    scene::ObjectFile &file = scene.addObjectFile("fold.lwo");
    const float c = float(std::cos(0.5236)), s = float(std::sin(0.5236));
    file.mesh.points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {-c, s, 1}, {-c, s, 0}};
    file.mesh.polygons = {{{0, 1, 2, 3}, "Same"}, {{0, 5, 4, 1}, second}};
    scene.addMissingSurfaces(file);
    for (const auto &surface : file.surfaces) surface->channels.smoothing = true;
    scene.addObject("Fold", "fold.lwo");
    const Geometry geometry = buildGeometry(scene);
    // Corner 0 of the first triangle is point 0, on the shared edge.
    const Vec3 first = geometry.cornerNormals(0)[0];
    const Vec3 face = normalize(cross(Vec3{0, 0, 1}, Vec3{1, 0, 1}));
    if (std::string(second) == "Same") {
      EXPECT_LT(dot(first, face), 0.99f) << "not smoothed across the fold";
    } else {
      expectNear(first, face);
    }
  }
}

TEST(SceneGeometry, SurfacePointInterpolatesAndKnowsItsSide) {
  Geometry geometry;
  geometry.addSurface(nullptr);
  const std::uint32_t a = geometry.addVertex({0, 0, 0}), b = geometry.addVertex({2, 0, 0}),
                      c = geometry.addVertex({0, 2, 0});
  // Corner normals leaning apart on the -Z side, against the winding (which
  // faces +Z): the geometric normal follows the corner normals.
  geometry.addTriangle({{a, b, c}},
                       {normalize({0, 0, -1}), normalize({1, 0, -1}), normalize({0, 1, -1})});
  const Hit hit{1.0f, 0.5f, 0.25f, 0};
  const SurfacePoint front = geometry.surfacePoint(hit, Ray{{1, 0.5f, -1}, {0, 0, 1}});
  expectNear(front.position, {1, 0.5f, 0});
  expectNear(front.geometricNormal, {0, 0, -1});
  const Vec3 blend = normalize(Vec3{0, 0, -1} * 0.25f + normalize({1, 0, -1}) * 0.5f +
                               normalize({0, 1, -1}) * 0.25f);
  expectNear(front.normal, blend);
  EXPECT_FALSE(front.backFacing);
  EXPECT_EQ(front.triangle, &geometry.triangle(0));

  const SurfacePoint back = geometry.surfacePoint(hit, Ray{{1, 0.5f, 1}, {0, 0, -1}});
  EXPECT_TRUE(back.backFacing);
  expectNear(back.normal, blend);  // as the mesh orients it, whichever side
}

}  // namespace
}  // namespace host::render

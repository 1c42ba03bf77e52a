// The ray–triangle test: where it hits, where it must not, and that rays
// through the edges and corners shared by a mesh's triangles never slip
// between them.
#include <gtest/gtest.h>

#include <host/render/intersect.h>

#include <cmath>

#include "render_fixture.h"

namespace host::render {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Case {
  const char *name;
  Vec3 origin;
  Vec3 direction;
  float tMin, tMax;
  bool hits;
  float t, b1, b2;  // when it hits
};

// The triangle (0,0,0) (1,0,0) (0,1,0) in the plane z = 0, facing -Z.
const Case kCases[] = {
    {"Inside", {0.25f, 0.25f, -1}, {0, 0, 1}, 0, kInf, true, 1, 0.25f, 0.25f},
    {"FromBehind", {0.25f, 0.25f, 1}, {0, 0, -1}, 0, kInf, true, 1, 0.25f, 0.25f},
    {"OnEdge01", {0.5f, 0, -1}, {0, 0, 1}, 0, kInf, true, 1, 0.5f, 0},
    {"OnEdge12", {0.5f, 0.5f, -1}, {0, 0, 1}, 0, kInf, true, 1, 0.5f, 0.5f},
    {"OnEdge20", {0, 0.5f, -1}, {0, 0, 1}, 0, kInf, true, 1, 0, 0.5f},
    {"OnVertex2", {0, 1, -1}, {0, 0, 1}, 0, kInf, true, 1, 0, 1},
    {"JustPastEdge12", {0.5001f, 0.5001f, -1}, {0, 0, 1}, 0, kInf, false, 0, 0, 0},
    {"JustPastEdge20", {-0.0001f, 0.5f, -1}, {0, 0, 1}, 0, kInf, false, 0, 0, 0},
    {"ParallelAbove", {0.25f, 0.25f, -1}, {1, 0, 0}, 0, kInf, false, 0, 0, 0},
    {"ParallelInPlane", {-1, 0.25f, 0}, {1, 0, 0}, 0, kInf, false, 0, 0, 0},
    {"BehindOrigin", {0.25f, 0.25f, 1}, {0, 0, 1}, 0, kInf, false, 0, 0, 0},
    {"BeyondTMax", {0.25f, 0.25f, -1}, {0, 0, 1}, 0, 0.999f, false, 0, 0, 0},
    {"AtTMinExcluded", {0.25f, 0.25f, -1}, {0, 0, 1}, 1, kInf, false, 0, 0, 0},
    {"AtTMaxExcluded", {0.25f, 0.25f, -1}, {0, 0, 1}, 0, 1, false, 0, 0, 0},
    {"LongDirection", {0.25f, 0.25f, -1}, {0, 0, 4}, 0, kInf, true, 0.25f, 0.25f, 0.25f},
    {"Oblique", {-1, -1, -2}, {1.5f, 1.25f, 2}, 0, kInf, true, 1, 0.5f, 0.25f},
    {"DominantNegativeAxis", {0.2f, 0.3f, 3}, {0.05f, -0.1f, -3}, 0, kInf, true, 1, 0.25f, 0.2f},
};

class TriangleCase : public ::testing::TestWithParam<Case> {};

TEST_P(TriangleCase, HitsWhereExpected) {
  const Case &c = GetParam();
  const Ray ray{c.origin, c.direction, c.tMin, c.tMax};
  TriangleHit hit;
  const bool hits =
      intersectTriangle(PreparedRay(ray), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, c.tMin, c.tMax, hit);
  ASSERT_EQ(hits, c.hits);
  if (!hits) return;
  EXPECT_NEAR(hit.t, c.t, 1e-6f);
  EXPECT_NEAR(hit.b1, c.b1, 1e-6f);
  EXPECT_NEAR(hit.b2, c.b2, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, TriangleCase, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Intersect, DegenerateTrianglesNeverHit) {
  const Ray ray{{0.5f, 0, -1}, {0, 0, 1}};
  TriangleHit hit;
  // A line and a point.
  EXPECT_FALSE(intersectTriangle(PreparedRay(ray), {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0, kInf, hit));
  EXPECT_FALSE(
      intersectTriangle(PreparedRay(ray), {0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, 0, kInf, hit));
}

// A tilted grid of jittered triangles: rays from random origins on both
// sides, aimed at points on the edges and corners the triangles share, must
// hit at least one triangle. (The grid is flat so that no edge is a
// silhouette, where missing both triangles would be right.)
TEST(Intersect, RaysThroughSharedEdgesAndCornersFindATriangle) {
  constexpr int kCells = 8;
  testing::Random random(7);
  Vec3 grid[kCells + 1][kCells + 1];
  for (int i = 0; i <= kCells; ++i) {
    for (int j = 0; j <= kCells; ++j) {
      const float x = i + random.uniform(-0.3f, 0.3f), z = j + random.uniform(-0.3f, 0.3f);
      grid[i][j] = {x, 0.3f * x + 0.2f * z, z};
    }
  }
  struct Corners {
    Vec3 a, b, c;
  };
  std::vector<Corners> triangles;
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      triangles.push_back({grid[i][j], grid[i + 1][j], grid[i + 1][j + 1]});
      triangles.push_back({grid[i][j], grid[i + 1][j + 1], grid[i][j + 1]});
    }
  }
  int misses = 0, rays = 0;
  for (int i = 1; i < kCells; ++i) {
    for (int j = 1; j < kCells; ++j) {
      const Vec3 corner = grid[i][j];
      const Vec3 edgeTargets[] = {corner, corner + (grid[i + 1][j + 1] - corner) * 0.37f,
                                  corner + (grid[i + 1][j] - corner) * 0.61f,
                                  corner + (grid[i][j + 1] - corner) * 0.13f};
      for (Vec3 target : edgeTargets) {
        for (int k = 0; k < 16; ++k) {
          Vec3 away = random.direction();
          // Not grazing the plane, whose normal is along (-0.3, 1, -0.2).
          while (std::fabs(dot(away, normalize({-0.3f, 1, -0.2f}))) < 0.1f)
            away = random.direction();
          const Vec3 origin = target + away * random.uniform(0.5f, 20.0f);
          const PreparedRay ray(Ray{origin, target - origin});
          bool hit = false;
          for (const Corners &t : triangles) {
            TriangleHit th;
            hit = hit || intersectTriangle(ray, t.a, t.b, t.c, 0, kInf, th);
          }
          misses += hit ? 0 : 1;
          ++rays;
        }
      }
    }
  }
  EXPECT_EQ(misses, 0) << "of " << rays << " rays";
}

}  // namespace
}  // namespace host::render

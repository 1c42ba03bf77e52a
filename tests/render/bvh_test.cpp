// The tree answers exactly as testing every triangle would, whatever the
// triangles' layout.
#include <gtest/gtest.h>

#include <host/render/bvh.h>

#include "render_fixture.h"

namespace host::render {
namespace {

using testing::bruteForceClosest;
using testing::Random;
using testing::randomTriangles;

// Rays from inside and outside the triangles' cube, some with a short
// interval.
std::vector<Ray> randomRays(int count, std::uint32_t seed) {
  Random random(seed);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    Ray ray{random.point(i % 2 ? -6.0f : -20.0f, i % 2 ? 6.0f : 20.0f), random.direction()};
    if (i % 3 == 0) ray.direction = normalize(random.point(-4, 4) - ray.origin);
    if (i % 5 == 0) ray.tMax = random.uniform(0.5f, 8.0f);
    if (i % 7 == 0) ray.tMin = random.uniform(0.0f, 2.0f);
    rays.push_back(ray);
  }
  return rays;
}

void expectSameAsBruteForce(const Geometry &geometry, const Bvh &bvh,
                            const std::vector<Ray> &rays) {
  int hits = 0;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    const Ray &ray = rays[i];
    const Hit expected = bruteForceClosest(geometry, ray);
    Hit found;
    ASSERT_EQ(bvh.closestHit(ray, found), expected.found()) << "ray " << i;
    ASSERT_EQ(bvh.anyHit(ray), expected.found()) << "ray " << i;
    if (!expected.found()) continue;
    ++hits;
    // Ties in distance may be broken either way; the distance may not.
    ASSERT_EQ(found.t, expected.t) << "ray " << i;
    if (found.triangle == expected.triangle) {
      EXPECT_EQ(found.b1, expected.b1);
      EXPECT_EQ(found.b2, expected.b2);
    }
  }
  // The rays must test both answers.
  EXPECT_GT(hits, int(rays.size()) / 10);
  EXPECT_LT(hits, int(rays.size()));
}

TEST(Bvh, ClosestAndAnyHitAgreeWithBruteForce) {
  const Geometry geometry = randomTriangles(3000, 1);
  const Bvh bvh(geometry);
  EXPECT_EQ(bvh.triangleCount(), 3000u);
  expectSameAsBruteForce(geometry, bvh, randomRays(3000, 2));
}

// Triangles at exponentially shrinking distances tempt the heuristic into
// peeling one triangle per level; the tree must stay within its depth bound
// and still answer correctly.
TEST(Bvh, StaysWithinItsDepthOnSkewedLayouts) {
  Geometry geometry;
  geometry.addSurface(nullptr);
  for (int i = 0; i < 2000; ++i) {
    const float x = 100.0f * std::pow(0.97f, float(i));
    const std::uint32_t a = geometry.addVertex({x, -1, 0}), b = geometry.addVertex({x, 1, 0}),
                        c = geometry.addVertex({x, 0, 1});
    geometry.addTriangle({{a, b, c}});
  }
  const Bvh bvh(geometry);
  EXPECT_LE(bvh.depth(), Bvh::kMaxDepth);
  std::vector<Ray> rays;
  Random random(3);
  for (int i = 0; i < 500; ++i) {
    const Vec3 origin{random.uniform(-5, 120), random.uniform(-2, 2), random.uniform(-1, 2)};
    // Half aimed at a triangle, half anywhere.
    const float x = 100.0f * std::pow(0.97f, random.uniform(0, 2000));
    const Vec3 target{x, random.uniform(-0.5f, 0.5f), random.uniform(0, 0.5f)};
    rays.push_back(Ray{origin, i % 2 ? normalize(target - origin) : random.direction()});
  }
  expectSameAsBruteForce(geometry, bvh, rays);
}

// Many triangles with one centroid cannot be split by any plane.
TEST(Bvh, CopiesOfOneTriangleStillFormATree) {
  Geometry geometry;
  geometry.addSurface(nullptr);
  const std::uint32_t a = geometry.addVertex({-1, -1, 0}), b = geometry.addVertex({1, -1, 0}),
                      c = geometry.addVertex({0, 1, 0});
  for (int i = 0; i < 1000; ++i) geometry.addTriangle({{a, b, c}});
  const Bvh bvh(geometry);
  EXPECT_LE(bvh.depth(), Bvh::kMaxDepth);
  Hit hit;
  EXPECT_TRUE(bvh.closestHit(Ray{{0, 0, -3}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.t, 3.0f);
  EXPECT_FALSE(bvh.anyHit(Ray{{3, 0, -3}, {0, 0, 1}}));
}

TEST(Bvh, EmptyTreeMissesEverything) {
  const Bvh empty;
  const Bvh fromEmpty{Geometry{}};
  for (const Bvh *bvh : {&empty, &fromEmpty}) {
    Hit hit;
    EXPECT_FALSE(bvh->closestHit(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_FALSE(hit.found());
    EXPECT_FALSE(bvh->anyHit(Ray{{0, 0, 0}, {0, 0, 1}}));
  }
}

// Axis-parallel rays have infinite inverse components, and rays starting on
// a box's face meet 0 x infinity in the slab test: neither may lose a hit.
TEST(Bvh, AxisParallelRaysFromBoxFacesHit) {
  Geometry geometry;
  geometry.addSurface(nullptr);
  // Two unit squares at z = 0 and z = 2, each of two triangles.
  for (float z : {0.0f, 2.0f}) {
    const std::uint32_t a = geometry.addVertex({0, 0, z}), b = geometry.addVertex({1, 0, z}),
                        c = geometry.addVertex({1, 1, z}), d = geometry.addVertex({0, 1, z});
    geometry.addTriangle({{a, b, c}});
    geometry.addTriangle({{a, c, d}});
  }
  const Bvh bvh(geometry);
  const Ray rays[] = {
      {{0.5f, 0.5f, -1}, {0, 0, 1}},  // along z
      {{0, 0.5f, -1}, {0, 0, 1}},     // along z, on the boxes' x = 0 face
      {{0.5f, 1, 1}, {0, 0, 1}},      // between the squares, on the y = 1 face
      {{1, 1, 3}, {0, 0, -1}},        // backwards, on a corner
  };
  for (const Ray &ray : rays) {
    Hit hit;
    EXPECT_TRUE(bvh.closestHit(ray, hit)) << ray.origin.x << " " << ray.origin.y;
    EXPECT_EQ(hit.t, bruteForceClosest(geometry, ray).t);
  }
}

TEST(Bvh, RebuildingGivesTheSameTreeAndAnswers) {
  const Geometry geometry = randomTriangles(500, 4);
  const Bvh first(geometry), second(geometry);
  EXPECT_EQ(first.nodeCount(), second.nodeCount());
  EXPECT_EQ(first.depth(), second.depth());
  for (const Ray &ray : randomRays(300, 5)) {
    Hit a, b;
    first.closestHit(ray, a);
    second.closestHit(ray, b);
    EXPECT_EQ(a.triangle, b.triangle);
    EXPECT_EQ(a.t, b.t);
  }
}

}  // namespace
}  // namespace host::render

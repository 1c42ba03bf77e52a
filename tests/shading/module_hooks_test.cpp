// The renderer's hooks as the scene's plug-ins drive them: hits turned into
// samples that the frame's shading lights, with shadows from the renderer's
// own tree.
#include <gtest/gtest.h>

#include <host/render/bvh.h>
#include <host/render/geometry.h>
#include <host/render/render_scene.h>
#include <host/render/scene_geometry.h>
#include <host/shading/module_hooks.h>
#include <host/shading/sample_context.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using render::Vec3;
using testing::near;

const std::array<Vec3, 3> kUp = {Vec3{0, 1, 0}, Vec3{0, 1, 0}, Vec3{0, 1, 0}};

// A large floor at y = 0 and, one unit above it, a roof that covers the
// floor around (-1, 0, 0) but not around (1, 0, 0).
render::RenderScene floorUnderRoof(const scene::Surface *floor) {
  render::RenderScene made;
  render::Geometry &g = made.geometry;
  const std::uint32_t surface = g.addSurface(floor);
  const std::uint32_t roofSurface = g.addSurface(nullptr);
  render::Triangle ground;
  ground.vertices = {g.addVertex({-10, 0, -10}), g.addVertex({0, 0, 10}),
                     g.addVertex({10, 0, -10})};
  ground.surface = surface;
  ground.polygon = 7;
  g.addTriangle(ground, kUp);
  render::Triangle roof;
  roof.vertices = {g.addVertex({-5, 1, -5}), g.addVertex({-0.5f, 1, 5}),
                   g.addVertex({-0.5f, 1, -5})};
  roof.surface = roofSurface;
  g.addTriangle(roof, kUp);
  made.bvh = render::Bvh(g);
  return made;
}

render::Ray downFrom(Vec3 origin) {
  render::Ray ray;
  ray.origin = origin;
  ray.direction = {0, -1, 0};
  return ray;
}

class ModuleHooksTest : public testing::ShadingTest {};

TEST_F(ModuleHooksTest, OcclusionAnswersFromTheTree) {
  const render::RenderScene world = floorUnderRoof(nullptr);
  const BvhOcclusion occlusion(world.bvh);
  const double infinite = std::numeric_limits<double>::infinity();

  EXPECT_TRUE(occlusion.occluded({-1, 0, 0}, {0, 1, 0}, infinite));
  // Starting on the floor must not count the floor itself.
  EXPECT_FALSE(occlusion.occluded({1, 0, 0}, {0, 1, 0}, infinite));
  // A light below the roof is not hidden by it.
  EXPECT_FALSE(occlusion.occluded({-1, 0, 0}, {0, 1, 0}, 0.9));
  EXPECT_TRUE(occlusion.occluded({-1, 0, 0}, {0, 1, 0}, 1.5));

  EXPECT_NEAR(occlusion.cast({-1, 0, 0}, {0, 1, 0}), 1.0, 1e-5);
  EXPECT_LT(occlusion.cast({1, 0, 0}, {0, 1, 0}), 0.0);
  EXPECT_NEAR(occlusion.cast({1, 3, 0}, {0, -1, 0}), 3.0, 1e-5);

  scene::Vec3 colour{0.5, 0.5, 0.5};
  EXPECT_NEAR(occlusion.trace({-1, 0, 0}, {0, 1, 0}, colour), 1.0, 1e-5);
  EXPECT_TRUE(near(colour, {0, 0, 0}));
  colour = {0.5, 0.5, 0.5};
  EXPECT_LT(occlusion.trace({1, 0, 0}, {0, 1, 0}, colour), 0.0);
  EXPECT_TRUE(near(colour, {0, 0, 0}));
}

// Answers for every hit with fixed colours, and remembers the last call.
class FixedHitShading : public HitShading {
 public:
  scene::Vec3 shadeHit(const render::Hit &hit, const render::Ray &, int bounces, int thread,
                       double weight) const override {
    lastBounces = bounces;
    lastThread = thread;
    lastWeight = weight;
    ++calls;
    return seen;
  }
  scene::Vec3 filterHit(const render::Hit &, const render::Ray &, int bounces, int) const override {
    lastBounces = bounces;
    ++calls;
    return filter;
  }
  scene::Vec3 seen{0.1, 0.2, 0.3};
  scene::Vec3 filter{0.5, 0.25, 1.0};
  mutable int lastBounces = -1, lastThread = -1, calls = 0;
  mutable double lastWeight = 0.0;
};

TEST_F(ModuleHooksTest, TracedRaysAreShadedOneBounceDeeperUpToTheDepth) {
  const render::RenderScene world = floorUnderRoof(nullptr);
  const FixedHitShading shading;
  BvhOcclusion occlusion(world.bvh, &shading, 3);
  const LightSet lights;
  SampleContext context{&lights, &occlusion};
  context.bounces = 2;
  context.thread = 1;
  context.weight = 0.5;
  SampleContextScope scope(context);

  scene::Vec3 colour;
  EXPECT_NEAR(occlusion.trace({1, 2, 0}, {0, -1, 0}, colour), 2.0, 1e-5);
  EXPECT_TRUE(near(colour, shading.seen));
  EXPECT_EQ(shading.lastBounces, 3);
  EXPECT_EQ(shading.lastThread, 1);
  EXPECT_EQ(shading.lastWeight, 0.5);

  setTracedRayShare(0.25);
  occlusion.trace({1, 2, 0}, {0, -1, 0}, colour);
  EXPECT_EQ(shading.lastWeight, 0.125) << "the caller's weight times the ray's share";
  EXPECT_EQ(takeTracedRayShare(), 1.0) << "taken by the ray";

  const int calls = shading.calls;
  setTracedRayShare(1e-3);
  EXPECT_NEAR(occlusion.trace({1, 2, 0}, {0, -1, 0}, colour), 2.0, 1e-5);
  EXPECT_TRUE(near(colour, {0, 0, 0})) << "too faint to show";
  EXPECT_EQ(shading.calls, calls);

  context.bounces = 3;
  EXPECT_NEAR(occlusion.trace({1, 2, 0}, {0, -1, 0}, colour), 2.0, 1e-5);
  EXPECT_TRUE(near(colour, {0, 0, 0})) << "at the depth limit: the distance, in black";
  EXPECT_EQ(shading.calls, calls);
  EXPECT_THROW(occlusion.setRayDepth(kMostRayDepth + 1), std::invalid_argument);
  EXPECT_THROW(occlusion.setRayDepth(-1), std::invalid_argument);
}

TEST_F(ModuleHooksTest, ShadowRaysAreFilteredByEverySurfaceOnTheirWay) {
  const render::RenderScene world = floorUnderRoof(nullptr);
  FixedHitShading shading;
  const BvhOcclusion occlusion(world.bvh, &shading);
  const LightSet lights;
  const SampleContext context{&lights, &occlusion};
  SampleContextScope scope(context);
  const double infinite = std::numeric_limits<double>::infinity();

  // From under the roof up: through the roof only.
  EXPECT_TRUE(near(occlusion.transmission({-1, 0, 0}, {0, 1, 0}, infinite), shading.filter));
  EXPECT_EQ(shading.lastBounces, 1);
  // From below the floor, through the floor and the roof.
  EXPECT_TRUE(near(occlusion.transmission({-1, -1, 0}, {0, 1, 0}, infinite), {0.25, 0.0625, 1}));
  // Nothing in the way, or the light before the roof.
  EXPECT_TRUE(near(occlusion.transmission({1, 0, 0}, {0, 1, 0}, infinite), {1, 1, 1}));
  EXPECT_TRUE(near(occlusion.transmission({-1, 0, 0}, {0, 1, 0}, 0.9), {1, 1, 1}));
  shading.filter = {0, 0, 0};
  EXPECT_TRUE(near(occlusion.transmission({-1, 0, 0}, {0, 1, 0}, infinite), {0, 0, 0}));

  const BvhOcclusion bare(world.bvh);
  EXPECT_TRUE(near(bare.transmission({-1, 0, 0}, {0, 1, 0}, infinite), {0, 0, 0}))
      << "without shading everything blocks";
}

TEST_F(ModuleHooksTest, HitsShadeAsTheirSampleAndTheRoofCastsAShadow) {
  scene::Surface &floor = addSurface();
  addLightFromAbove();
  const render::RenderScene world = floorUnderRoof(&floor);
  ModuleHooks hooks(scene(), world, RecordLayout::V96);
  render::FrameInfo info;
  info.threads = 2;

  hooks.beforeRender();
  hooks.beforeFrame(info);
  ASSERT_NE(hooks.sequence().frame(), nullptr);

  const render::Ray open = downFrom({1, 2, 0});
  render::Hit hit;
  ASSERT_TRUE(world.bvh.closestHit(open, hit));
  const render::Colour lit = hooks.shade(hit, open, 1);
  // The same point described by hand: what the hit must have become.
  const scene::Vec3 expected = hooks.sequence().shade(sampleOn(&floor));
  EXPECT_TRUE(near({lit.r, lit.g, lit.b}, expected, 1e-5));
  EXPECT_GT(lit.r, 0.0f);

  const render::Ray covered = downFrom({-1, 0.5f, 0});
  ASSERT_TRUE(world.bvh.closestHit(covered, hit));
  const render::Colour shadowed = hooks.shade(hit, covered, 0);
  EXPECT_LT(shadowed.r, lit.r);
  EXPECT_LT(shadowed.g, lit.g);
  EXPECT_LT(shadowed.b, lit.b);

  hooks.afterFrame(info);
  EXPECT_EQ(hooks.sequence().frame(), nullptr);
  hooks.afterRender();
}

// What module code reads of a sample's mesh: the polygon and the points
// around the hit, named as the object's mesh views name them, so that it can
// ask the mesh for values there (weight maps, surface tags).
TEST_F(ModuleHooksTest, ASampleNamesItsPolygonAndThePointsAroundIt) {
  scene::ObjectFile &file = scene().addObjectFile("tile.lwo");
  // A square facing up, split by the host into (0, 3, 2) and (0, 2, 1).
  file.mesh.points = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 0, 5}, {0, 0, 6}};
  file.mesh.polygons = {{{4, 5, 3}, "Aside"}, {{0, 3, 2, 1}, "Tile"}};
  scene().addObject("First", "tile.lwo");
  scene::Item &second = scene().addObject("Second", "tile.lwo");
  second.transform.position = {10, 0, 0};
  render::RenderScene world;
  world.geometry = render::buildGeometry(scene());
  world.bvh = render::Bvh(world.geometry);
  ModuleHooks hooks(scene(), world, RecordLayout::V96);

  // Over the second item's (0, 2, 1) half: mesh points 0, 2, 1, whatever
  // the item's place among the renderer's vertices.
  const render::Ray ray = downFrom({10.5f, 2, -0.25f});
  render::Hit hit;
  ASSERT_TRUE(world.bvh.closestHit(ray, hit));
  const Sample sample = hooks.sampleAt(hit, ray, 1);
  EXPECT_EQ(sample.object, second.id);
  EXPECT_EQ(sample.polygon, 1);
  EXPECT_EQ(sample.polygonId, reinterpret_cast<void *>(std::uintptr_t(2)));
  EXPECT_EQ(sample.vertices, (std::array<LWItemID, 4>{1, 3, 2, LWITEM_NULL}));
  EXPECT_EQ(sample.weights[3], 0.0);
  scene::Vec3 blended{0, 0, 0};
  double total = 0.0;
  for (int k = 0; k < 3; ++k) {
    const scene::Vec3f &p = file.mesh.points[sample.vertices[k] - 1];
    for (int i = 0; i < 3; ++i) blended[i] += sample.weights[k] * p[i];
    total += sample.weights[k];
    EXPECT_TRUE(near(sample.vertexPositions[k], {p[0] + 10.0, p[1], p[2]}, 1e-6));
  }
  EXPECT_NEAR(total, 1.0, 1e-6);
  EXPECT_TRUE(near(blended, {0.5, 0, -0.25}, 1e-5));
}

}  // namespace
}  // namespace host::shading

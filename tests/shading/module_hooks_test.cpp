// The renderer's hooks as the scene's plug-ins drive them: hits turned into
// samples that the frame's shading lights, with shadows from the renderer's
// own tree.
#include <gtest/gtest.h>

#include <host/render/bvh.h>
#include <host/render/geometry.h>
#include <host/render/render_scene.h>
#include <host/render/scene_geometry.h>
#include <host/shading/module_hooks.h>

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

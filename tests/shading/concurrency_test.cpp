// Many render threads shade one frame at once and get what one thread gets.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <host/nodes/graph_builder.h>
#include <host/nodes/node_system.h>
#include <host/shading/render_sequence.h>
#include <host/shading/shading_nodes.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

class ShadingConcurrencyTest : public testing::ShadingTest {};

// Four threads shade the same 400 samples as a single-threaded reference pass and must match it
// exactly. Each sample carries its thread's index, so per-thread state in the renderer is
// exercised, while the inputs stay otherwise identical.
TEST_F(ShadingConcurrencyTest, ThreadsShadeAlike) {
  scene::Surface &floor = addSurface();
  floor.nodes.enabled = true;
  floor.channels.specular = 0.5;
  addLightFromAbove(0.75);
  scene::Item &lamp = scene().addItem(scene::ItemType::Light, "Lamp");
  lamp.light.type = scene::LightType::Point;
  lamp.transform.position = {2, 1, 0};
  ASSERT_EQ(createSurfaceEditor(floor), "");
  nodes::GraphBuilder(*nodes::NodeSystem::instance().findEditor(floor.nodes.editor))
      .add(shading::diffuseShading(), "Diffuse")
      .add(
          nodes::mixer(nodes::TypedValue::colour(1, 0, 0), nodes::TypedValue::colour(0, 0, 1), 0.5),
          "Mix")
      .connect("Mix", "Out", "Diffuse", "Colour")
      .connect("Diffuse", "Colour", "Surface", "Diffuse Shading");

  RenderSequence render(scene(), RecordLayout::V96);
  render.beginRender();
  render.beginFrame(1, 0.0);
  constexpr int kSamples = 400, kThreads = 4;
  // A sample depends only on i and the thread index. Positions step 0.01 in X and -0.02 in Z, so
  // sample 100 lies at (1, 0, -2) on the floor.
  auto sampleAt = [&](int i, int thread) {
    Sample sample = sampleOn(&floor);
    sample.position = {0.01 * i, 0, -0.02 * i};
    sample.thread = thread;
    return sample;
  };
  std::vector<scene::Vec3> expected;
  // The reference is built on thread index 0 before any worker starts, so nothing else can
  // interleave with it.
  for (int i = 0; i < kSamples; ++i) expected.push_back(render.shade(sampleAt(i, 0)));

  std::vector<std::vector<scene::Vec3>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Only thread t writes seen[t], so the vectors need no lock. t is captured by value because
    // the loop variable changes while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kSamples; ++i) seen[t].push_back(render.shade(sampleAt(i, t)));
    });
  }
  // All workers are joined before the render ends and before seen is read.
  for (std::thread &thread : threads) thread.join();
  render.endRender();

  // Vec3 values are compared exactly, so any difference in rounding or any mixed-up shared state
  // between threads fails the test.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], expected) << "thread " << t;
}

}  // namespace
}  // namespace host::shading

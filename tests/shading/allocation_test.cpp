// Shading a sample allocates nothing: a counting operator new watches a run
// of samples through a surface graph, a module shader and the lighting.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <host/nodes/graph_builder.h>
#include <host/nodes/node_system.h>
#include <host/shading/render_sequence.h>

#include "shading_fixture.h"

#include "common/counting_allocator.h"

namespace host::shading {
namespace {

class ShadingAllocationTest : public testing::ShadingTest {};

TEST_F(ShadingAllocationTest, ShadingSamplesAllocatesNothing) {
  loadShadingModule();
  scene::Surface &floor = addSurface();
  floor.nodes.enabled = true;
  floor.channels.specular = 0.5;
  floor.channels.reflection = 0.25;
  floor.shaders = {testShader(1, LWSHF_DIFFUSESHADE, SHADE_READ_FIELDS | SHADE_DIFFUSE)};
  addLightFromAbove();
  ASSERT_EQ(createSurfaceEditor(floor), "");
  nodes::GraphBuilder(*nodes::NodeSystem::instance().findEditor(floor.nodes.editor))
      .add(nodes::mixer(nodes::TypedValue::colour(1, 0, 0), nodes::TypedValue::colour(0, 0, 1),
                        0.25),
           "Mix")
      .connect("Mix", "Out", "Surface", "Colour");

  RenderSequence render(scene(), RecordLayout::V95);
  render.beginRender();
  render.beginFrame(1, 0.0);
  Sample sample = sampleOn(&floor);
  render.shade(sample);  // the thread's first sample may set up its slots

  counting = true;
  double sum = 0.0;
  for (int i = 0; i < 1000; ++i) {
    sample.x = i;
    sum += render.shade(sample)[0];
  }
  counting = false;

  render.endFrame();
  render.endRender();
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(sum, 0.0);
}

}  // namespace
}  // namespace host::shading

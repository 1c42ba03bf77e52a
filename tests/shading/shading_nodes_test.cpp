// The host's diffuse and specular shading nodes, lit by the sample's lights
// through the nodal access record.
#include <cmath>

#include <gtest/gtest.h>

#include <host/nodes/graph_builder.h>
#include <host/nodes/node_system.h>
#include <host/shading/nodal_record.h>
#include <host/shading/render_sequence.h>
#include <host/shading/sample_context.h>
#include <host/shading/shading_nodes.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using nodes::TypedValue;
using testing::near;

// Each case starts from the reset host of ShadingTest, then gets a "Floor" surface with its node
// graph switched on and an editor made for it, so every test builds its graph on an empty editor.
class ShadingNodesTest : public testing::ShadingTest {
 protected:
  void SetUp() override {
    ShadingTest::SetUp();
    floor_ = &addSurface();
    floor_->nodes.enabled = true;
    // createSurfaceEditor reports failure as a non-empty message, so "" means the editor was made;
    // its handle is then left in floor_->nodes.editor for findEditor.
    ASSERT_EQ(createSurfaceEditor(*floor_), "");
    editor_ = nodes::NodeSystem::instance().findEditor(floor_->nodes.editor);
  }

  // One frame (frame 1, time 0.0) rendered with the V93 record; beginRender and beginFrame come
  // before shade, and endRender after it.
  scene::Vec3 renderOneSample() {
    RenderSequence render(scene(), RecordLayout::V93);
    render.beginRender();
    render.beginFrame(1, 0.0);
    const scene::Vec3 colour = render.shade(sampleOn(floor_));
    render.endRender();
    return colour;
  }

  scene::Surface *floor_ = nullptr;
  nodes::NodeEditor *editor_ = nullptr;
};

// The diffuse colour (1, 0.5, 0.25) times cos 60 = 0.5 under a light of intensity 1 gives (0.5,
// 0.25, 0.125).
TEST_F(ShadingNodesTest, DiffuseNodeIsLambertUnderTheScenesLights) {
  scene::Item &sun = *scene().item(addLightFromAbove());
  sun.transform.rotation = {0, 30, 0};  // 60 degrees off the floor's normal
  nodes::GraphBuilder(*editor_)
      .add(shading::diffuseShading(), "Diffuse")
      .set("Diffuse", "Colour", TypedValue::colour(1, 0.5, 0.25))
      .connect("Diffuse", "Colour", "Surface", "Diffuse Shading");
  EXPECT_TRUE(near(renderOneSample(), {0.5, 0.25, 0.125}, 1e-12));
}

// Light and eye are both straight above the upward normal, so the light mirrors into the eye; with
// Diffuse Shading held black, the expected grey of 0.5 matches the light's intensity.
TEST_F(ShadingNodesTest, SpecularNodeHighlightsWhereTheLightMirrorsIntoTheEye) {
  addLightFromAbove(0.5);
  nodes::GraphBuilder(*editor_)
      .add(shading::specularShading(0.8), "Shine")
      .connect("Shine", "Colour", "Surface", "Specular Shading")
      .add(nodes::constantColour(0, 0, 0), "Black")
      .connect("Black", "Out", "Surface", "Diffuse Shading");
  EXPECT_TRUE(near(renderOneSample(), {0.5, 0.5, 0.5}, 1e-12));
}

// Matches the record's illuminateShadowed signature: it reports a light straight above, coloured
// 0.125 in each channel, and returns 1.
int dimLight(LWItemID, const double[3], double direction[3], double colour[3]) {
  direction[0] = 0, direction[1] = 1, direction[2] = 0;
  colour[0] = colour[1] = colour[2] = 0.125;
  return 1;
}

// Without a SampleContextScope the node sees no lights and gives black. Inside the scope, one
// distant light along (0, -1, 0) meets the upward normal head-on and gives white. Replacing the
// record's query with dimLight then drops the result to 0.125, so the node calls through the
// record's function and not the light set.
TEST_F(ShadingNodesTest, NodesAskTheRecordsLightQueries) {
  nodes::GraphBuilder(*editor_).add(shading::diffuseShading(), "Diffuse");
  const LightSet lights({SceneLight::distant(1, {0, -1, 0})});
  const SampleContext context{&lights, &Occlusion::none()};

  ShaderRecord shader(RecordLayout::V95);
  shader.fill(sampleOn(floor_), floor_->channels);
  NodalRecord nodal(shader);
  const TypedValue outside = editor_->evaluateOutput("Diffuse", "Colour", nodal.access());
  EXPECT_EQ(outside, TypedValue::colour(0, 0, 0)) << "no sample, no lights";

  SampleContextScope scope(context);
  EXPECT_EQ(editor_->evaluateOutput("Diffuse", "Colour", nodal.access()),
            TypedValue::colour(1, 1, 1));
  nodal.visit([](auto &n) { n.lights.illuminateShadowed = dimLight; });
  EXPECT_EQ(editor_->evaluateOutput("Diffuse", "Colour", nodal.access()),
            TypedValue::colour(0.125, 0.125, 0.125));
}

}  // namespace
}  // namespace host::shading

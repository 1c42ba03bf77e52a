// A render as the scene's plug-ins see it, through the shading fixture
// module: the order of their calls, the record layout of each host version,
// and what they change of a sample's colour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/nodes/graph_builder.h>
#include <host/nodes/module_node.h>
#include <host/nodes/node_system.h>
#include <host/shading/render_sequence.h>

#include "fixtures/nodemodule/nodemodule.h"
#include "shading_fixture.h"

namespace host::shading {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::near;

// Fixture on ShadingTest: every test starts with the shading module loaded, one surface held in
// floor_ and a light from above, so the expected colours below assume that light.
class RenderSequenceTest : public testing::ShadingTest {
 protected:
  void SetUp() override {
    // The base set-up runs first; the module, surface and light added after it are what each test
    // here shades.
    ShadingTest::SetUp();
    loadShadingModule();
    // floor_ keeps the address addSurface returns, so tests change the surface's channels and
    // shaders in place before they render.
    floor_ = &addSurface();
    addLightFromAbove();
  }

  // One frame of one sample on the floor; the colour it got.
  scene::Vec3 renderOneSample(RecordLayout layout = RecordLayout::V96,
                              const Occlusion &world = Occlusion::none()) {
    // A new RenderSequence is made on each call; with the default Occlusion::none() nothing blocks
    // the light unless a test passes its own world.
    RenderSequence render(scene(), layout, world);
    render.beginRender();
    render.beginFrame(1, 0.0);
    // The sample is shaded only while the frame is open, between beginFrame and endFrame; the
    // colour is kept before the frame and the render are closed.
    const scene::Vec3 colour = render.shade(sampleOn(floor_));
    render.endFrame();
    render.endRender();
    return colour;
  }

  // Null until SetUp sets it.
  scene::Surface *floor_ = nullptr;
};

TEST_F(RenderSequenceTest, ReachesPluginsInTheApplicationsOrder) {
  floor_->shaders = {testShader(1), testShader(2)};
  // Master 9 asks for notifications and master 8 does not, so only 9 should receive events.
  scene().masters() = {testMaster(9, LWMASTF_RECEIVE_NOTIFICATIONS), testMaster(8, 0)};

  RenderSequence render(scene(), RecordLayout::V96);
  render.beginRender();
  // Two frames at frame / 24.0, so frame 3 runs at time 0.125 and frame 4 at about 0.167; the log
  // records the frame number that newTime receives.
  for (int frame : {3, 4}) {
    render.beginFrame(frame, frame / 24.0);
    render.shade(sampleOn(floor_));
    render.endFrame();
  }
  render.endRender();

  // Expected order: both masters are asked their flags and only 9 gets the first event before any
  // shader runs. Each frame then inits every shader and asks its flags, sends newTime to all of
  // them before any evaluate, evaluates with layout 96 and cleans up at endFrame. After the last
  // frame 9 gets the second event and both masters are asked their flags again.
  EXPECT_THAT(calls({SLOG_INIT, SLOG_FLAGS, SLOG_NEWTIME, SLOG_EVALUATE, SLOG_CLEANUP, SLOG_EVENT}),
              ElementsAre("9 flags 2", "9 event 273", "8 flags 0",                         //
                          "1 init 1", "1 flags 0", "2 init 1", "2 flags 0",                //
                          "1 newTime 3", "2 newTime 3", "1 evaluate 96", "2 evaluate 96",  //
                          "1 cleanup 0", "2 cleanup 0",                                    //
                          "1 init 1", "1 flags 0", "2 init 1", "2 flags 0",                //
                          "1 newTime 4", "2 newTime 4", "1 evaluate 96", "2 evaluate 96",  //
                          "1 cleanup 0", "2 cleanup 0",                                    //
                          "9 flags 2", "9 event 274", "8 flags 0"));
}

TEST_F(RenderSequenceTest, EventsGoOnlyToEnabledMastersThatAskForThem) {
  scene::ServerSlot disabled = testMaster(3, LWMASTF_RECEIVE_NOTIFICATIONS);
  disabled.enabled = false;
  scene().masters() = {testMaster(1, LWMASTF_RECEIVE_NOTIFICATIONS), testMaster(2, 0), disabled,
                       testMaster(4, LWMASTF_RECEIVE_NOTIFICATIONS | 1)};
  renderOneSample();
  // Master 2 never asked and master 3 is disabled, so only 1 and 4 appear, in slot order, once for
  // each event.
  EXPECT_THAT(calls({SLOG_EVENT}),
              ElementsAre("1 event 273", "4 event 273", "1 event 274", "4 event 274"));
}

// One host version and what a shader should see under it.
struct VersionCase {
  // The version given to the host identity before the render.
  int major, minor;
  int layout;         // the record's layout member the shader saw
  int shaderVersion;  // it was activated with
};

TEST_F(RenderSequenceTest, SameSampleShadesAlikeUnderEveryHostVersion) {
  floor_->shaders = {testShader(1, 0, SHADE_READ_FIELDS)};
  Sample sample = sampleOn(floor_);
  // x = 10 and polygon = 4 feed the colour and diffuse the shader writes, as the expected values
  // below show.
  sample.x = 10;
  sample.polygon = 4;
  sample.weights = {0.5, 0.5, 0, 0};
  sample.position = {1, 0, 0};
  sample.raySource = {1, 2, 0};
  // What the shader writes (shadingmodule.h) under a light from above.
  const scene::Vec3 colour{0.25 + 0.01 * 10, 0.5 + 0.1 * 0.5, 0.4};
  // Worked: diffuse = 0.5 + 0.001 × 4 = 0.504 and luminous = 0.01, so lit = 0.514, and the colour
  // (0.35, 0.55, 0.4) × 0.514 gives (0.1799, 0.2827, 0.2056).
  const double diffuse = 0.5 + 0.001 * 4, luminous = 0.01 * 1;
  const double lit = diffuse + luminous;

  // Versions 9.3 and 9.4 give layout 93 and 9.5 gives 95, all with shader version 5; 9.6 and later
  // give layout 96 and version 6.
  const VersionCase cases[] = {{9, 3, 93, 5}, {9, 4, 93, 5},  {9, 5, 95, 5},
                               {9, 6, 96, 6}, {10, 0, 96, 6}, {11, 0, 96, 6}};
  for (const VersionCase &c : cases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    SceneInstances::instance().clear();  // shaders are activated anew for the version
    Host::instance().identity().setVersion(c.major, c.minor);
    // Log count before this version's render; it must have grown afterwards, so each case is seen
    // to reach the module.
    const int before = log().count;

    // The layout comes through layoutFor from the identity just set, so this table checks that
    // mapping rather than a fixed layout.
    RenderSequence render(scene(), layoutFor(Host::instance().identity()));
    render.beginRender();
    render.beginFrame(1, 0.0);
    const scene::Vec3 result = render.shade(sample);
    render.endFrame();
    render.endRender();

    EXPECT_EQ(log().lastShaderVersion, c.shaderVersion);
    EXPECT_EQ(log().mismatches, 0);
    // The last evaluate logged is this case's, carrying the layout number the shader saw.
    EXPECT_EQ(calls({SLOG_EVALUATE}).back(), "1 evaluate " + std::to_string(c.layout));
    EXPECT_GT(log().count, before);
    // Every version must give the same colour: the record layout changes how fields are laid out,
    // not what the shader computes.
    EXPECT_TRUE(near(result, {colour[0] * lit, colour[1] * lit, colour[2] * lit}, 1e-12));
  }
}

TEST_F(RenderSequenceTest, ShaderThatReplacesALightQueryIsHonoured) {
  floor_->channels.color = {1, 1, 1};
  floor_->shaders = {testShader(1, 0, SHADE_REPLACE_LIGHTS)};
  // With a white surface the result is the light the shader supplies in place of the host's,
  // channel by channel.
  EXPECT_TRUE(near(renderOneSample(), {0.25, 0.5, 1.0}));
}

TEST_F(RenderSequenceTest, ShadingColourAShaderGivesStandsOnlyWithItsFlag) {
  floor_->channels.color = {1, 1, 1};
  floor_->shaders = {testShader(1, LWSHF_DIFFUSESHADE, SHADE_DIFFUSE)};
  // With LWSHF_DIFFUSESHADE set, the shader's shading colour stands in place of the white
  // surface's lit colour.
  EXPECT_TRUE(near(renderOneSample(), {0.1, 0.2, 0.3}));

  // Cleared so the shader is activated anew from its new, unflagged slot.
  SceneInstances::instance().clear();
  floor_->shaders = {testShader(1, 0, SHADE_DIFFUSE)};
  EXPECT_TRUE(near(renderOneSample(), {1, 1, 1})) << "unflagged, the host's lighting wins";
}

// A shadow ray asks a surface's shaders only when the surface could let
// light through: one opaque on its own whose shaders do not claim the
// transparency blocks at once; otherwise the shaders run, told that the ray
// is a shadow ray (this one then clears the surface).
TEST_F(RenderSequenceTest, AShadowRayAsksShadersOnlyWhenTheSurfaceMayPassLight) {
  struct Case {
    unsigned int flags;
    double transparency;  // the surface's own
    bool asked;
  };
  // Opaque with no flags, or with flags that lack LWSHF_TRANSP, blocks without asking;
  // LWSHF_TRANSP or a transparency of 0.5 asks, and this shader then clears the surface.
  const Case cases[] = {{0, 0.0, false},
                        {LWSHF_DIFFUSESHADE | LWSHF_COLOR, 0.0, false},
                        {LWSHF_TRANSP, 0.0, true},
                        {0, 0.5, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags) + ", transparency " +
                 std::to_string(c.transparency));
    SceneInstances::instance().clear();
    floor_->channels.transparency = c.transparency;
    floor_->shaders = {testShader(1, c.flags, SHADE_CLEAR_SHADOWS)};
    RenderSequence render(scene(), RecordLayout::V96);
    render.beginRender();
    render.beginFrame(1, 0.0);
    // Evaluate calls are counted before the query, so only the calls made by transmittance are
    // compared.
    const std::size_t before = calls({SLOG_EVALUATE}).size();
    // frame() is non-null only between beginFrame and endFrame; the shadow-ray query is reached
    // through it.
    const scene::Vec3 passed = render.frame()->transmittance(sampleOn(floor_));
    EXPECT_EQ(calls({SLOG_EVALUATE}).size() > before, c.asked);
    // A blocking surface passes (0, 0, 0); an asked one passes (1, 1, 1) because the shader clears
    // it.
    EXPECT_TRUE(near(passed, c.asked ? scene::Vec3{1, 1, 1} : scene::Vec3{0, 0, 0}));
    render.endFrame();
    render.endRender();
  }
}

TEST_F(RenderSequenceTest, ReplacementColourMixesInAfterTheLighting) {
  floor_->channels.color = {0.5, 0.5, 0.5};
  floor_->shaders = {testShader(1, 0, SHADE_REPLACEMENT)};
  // The grey surface is lit first and the shader's replacement colour is mixed in afterwards,
  // giving (0.75, 0.25, 0.25).
  EXPECT_TRUE(near(renderOneSample(), {0.75, 0.25, 0.25}));
}

// An occlusion that reports every ray as blocked, whatever it is given.
class Overcast : public Occlusion {
 public:
  bool occluded(const scene::Vec3 &, const scene::Vec3 &, double) const override { return true; }
};

TEST_F(RenderSequenceTest, ShadowsComeFromTheRenderersWorld) {
  scene::SurfaceChannels &channels = floor_->channels;
  channels.luminosity = 0.5;
  EXPECT_TRUE(
      near(renderOneSample(RecordLayout::V96, Overcast()), {0.8 * 0.5, 0.8 * 0.5, 0.8 * 0.5}))
      << "only the luminosity is left";
}

TEST_F(RenderSequenceTest, SampleWithoutASurfaceShadesWithTheDefaults) {
  RenderSequence render(scene(), RecordLayout::V95);
  render.beginRender();
  render.beginFrame(1, 0.0);
  EXPECT_TRUE(near(render.shade(sampleOn(nullptr)), {0.8, 0.8, 0.8}));
  // endFrame is not called first; endRender closes the open frame itself.
  render.endRender();
  EXPECT_EQ(render.frame(), nullptr) << "ending the render ends the frame";
}

TEST_F(RenderSequenceTest, ShaderRefusingAFrameStopsIt) {
  floor_->shaders = {testShader(1), testShader(2, 0, SHADE_FAIL_INIT), testShader(3)};
  RenderSequence render(scene(), RecordLayout::V96);
  render.beginRender();
  try {
    render.beginFrame(1, 0.0);
    // Reached only if beginFrame returned instead of throwing.
    FAIL() << "the frame began";
  } catch (const ShadingError &e) {
    // The message names the class and server of the refusing shader and carries the module's own
    // init error text.
    EXPECT_THAT(e.what(), HasSubstr("ShaderHandler testShader"));
    EXPECT_THAT(e.what(), HasSubstr(SHADINGMODULE_INIT_ERROR));
  }
  EXPECT_EQ(render.frame(), nullptr);
  // Shader 3 is never initialised, shader 2 that refused gets no cleanup, shader 1 is cleaned up,
  // and no newTime is sent to any of them.
  EXPECT_THAT(calls({SLOG_INIT, SLOG_NEWTIME, SLOG_CLEANUP}),
              ElementsAre("1 init 1", "2 init 1", "1 cleanup 0"));
}

TEST_F(RenderSequenceTest, DisabledShaderSlotIsPassedOver) {
  floor_->channels.color = {1, 1, 1};
  floor_->shaders = {testShader(1, 0, SHADE_REPLACE_LIGHTS)};
  // Only the slot's switch is off; the shader that would replace the lights is still attached.
  floor_->shaders[0].enabled = false;
  EXPECT_TRUE(near(renderOneSample(), {1, 1, 1}));
  // For a disabled slot neither init nor evaluate reaches the module.
  EXPECT_THAT(calls({SLOG_INIT, SLOG_EVALUATE}), ::testing::IsEmpty());
}

TEST_F(RenderSequenceTest, MissingShaderIsReportedAndTheRenderGoesOn) {
  floor_->shaders = {slot("ShaderHandler", "noSuchShader")};
  // The missing shader leaves the floor shaded as if it had none: 0.8 under the light.
  EXPECT_TRUE(near(renderOneSample(), {0.8, 0.8, 0.8}));
  const auto warnings = Host::instance().messages().records(MessageKind::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(*warnings[0].line1, HasSubstr("noSuchShader"));
  // The warning's first line names the surface with its object file in brackets.
  EXPECT_THAT(*warnings[0].line1, HasSubstr("Floor (Floor.lwo)"));
}

TEST_F(RenderSequenceTest, ShadersSeeWhatTheSurfaceGraphWrote) {
  floor_->nodes.enabled = true;
  floor_->shaders = {testShader(1, 0, SHADE_READ_FIELDS)};
  // An empty string from createSurfaceEditor is what the test takes as success.
  ASSERT_EQ(createSurfaceEditor(*floor_), "");
  auto &editor = *nodes::NodeSystem::instance().findEditor(floor_->nodes.editor);
  nodes::GraphBuilder(editor)
      .add(nodes::constantScalar(0.8), "Gloss")
      .connect("Gloss", "Out", "Surface", "Glossiness");
  // The shader's blue is 1 / roughness: the graph's glossiness.
  const scene::Vec3 colour = renderOneSample();
  const double lit = 0.5 + 0.0;  // diffuse 0.5 + 0.001 x polygon 0, no luminosity
  // Expected blue: glossiness 0.8 × lit 0.5 = 0.4.
  EXPECT_NEAR(colour[2], 0.8 * lit, 1e-12);
}

TEST_F(RenderSequenceTest, NodesOfEnabledSurfaceGraphsHearEveryFrame) {
  loadNodeModule();
  floor_->nodes.enabled = true;
  ASSERT_EQ(createSurfaceEditor(*floor_), "");
  auto &editor = *nodes::NodeSystem::instance().findEditor(floor_->nodes.editor);
  nodes::GraphBuilder(editor)
      .add(NODEMODULE_SUM, "Sum")
      .connect("Sum", "Sum", "Surface", "Diffuse");
  // The ModuleNode's instance is the module's own node object, cast to TestSumNode so the test can
  // read its call counters.
  auto &sum = *static_cast<TestSumNode *>(
      dynamic_cast<nodes::ModuleNode &>(*editor.node("Sum")).instance());

  RenderSequence render(scene(), RecordLayout::V96);
  render.beginRender();
  // Frame 5 at time 0.2 in LWINIT_PREVIEW mode; the node should see that mode in init and that
  // frame in newTime.
  render.beginFrame(5, 0.2, LWINIT_PREVIEW);
  // The Sum node has no inputs and gives 0 into Diffuse, so the sample is black.
  EXPECT_TRUE(near(render.shade(sampleOn(floor_)), {0, 0, 0})) << "diffuse 0 + 0";
  render.endFrame();
  EXPECT_EQ(sum.inits, 1);
  EXPECT_EQ(sum.lastMode, LWINIT_PREVIEW);
  EXPECT_EQ(sum.newTimes, 1);
  EXPECT_EQ(sum.lastFrame, 5);
  // One frame gives exactly one init, one newTime and one cleanup.
  EXPECT_EQ(sum.cleanups, 1);

  // State 0 turns the graph off for the next frame.
  editor.setState(0);
  render.beginFrame(6, 0.25);
  // With the graph off the floor shades as without a graph, 0.8 under the light.
  EXPECT_TRUE(near(render.shade(sampleOn(floor_)), {0.8, 0.8, 0.8})) << "the graph is off";
  render.endFrame();
  render.endRender();
  EXPECT_EQ(sum.inits, 1) << "a disabled graph hears nothing";
}

}  // namespace
}  // namespace host::shading

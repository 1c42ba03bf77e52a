/*
 * Tests the global shader's per-sample work as seen through its service table, with records filled
 * by hand for each host layout. SetUp puts an enabled master in the scene. service() looks up and
 * acquires the service on first use, and TearDown releases it only if that happened. Each test
 * wires native nodes into the global graph's root inputs before init, then calls evaluate on a
 * sample and compares fields, flags or node evaluation counts. Connections are taken as a frame
 * begins, so a change to the wiring shows only after the next newTime.
 */
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include <lwsdk/shading.h>

#include <host/nodes/native_nodes.h>

#include "common/module_fixture.h"
#include "service/shading_service.h"

namespace {

using host::nodes::constantColour;
using host::nodes::constantInt;
using host::nodes::constantScalar;

// The global shader's work on one sample, driven through the service table
// the way every shader instance drives it, over records laid out by hand.
class Evaluate : public ModuleTest {
 protected:
  // MasterScan shows samples are overridden only when init finds an enabled master, so every test
  // starts with one.
  void SetUp() override {
    ModuleTest::SetUp();
    addMaster(true);
  }
  // The release is skipped when no test called service(), which keeps acquire and release paired.
  void TearDown() override {
    if (service_) service_->release();
    ModuleTest::TearDown();
  }
  // Appends a MasterHandler slot named veskTessaline, the entry MasterScan varies.
  void addMaster(bool enabled) {
    host::scene::ServerSlot slot;
    slot.className = "MasterHandler";
    slot.name = "veskTessaline";
    slot.enabled = enabled;
    host::SceneServices::instance().scene().masters().push_back(slot);
  }
  // The service for the configured host version, with the graph built and a
  // render initialised.
  veskNodalShadingFuncs &service() {
    // Only the first call looks up and acquires the service; later calls reuse the same pointer.
    if (!service_) {
      service_ = static_cast<veskNodalShadingFuncs *>(
          host::globalLookup("veskTessalineServices", LWGLOBAL_ACQUIRE));
      service_->acquire();
    }
    return *service_;
  }
  // Initialises a render and expects init to return null.
  void init() { EXPECT_EQ(service().init(1), nullptr); }
  // Makes sure the service has been looked up before fetching the global graph's editor by its
  // title.
  host::nodes::NodeEditor &graph() {
    service();
    return *nodes().editorTitled("tessaline: Global Surface Override");
  }
  // count_ gives each node a unique name (N0, N1, …), so a test can wire several constants, each
  // output "Out" feeding the named root input.
  void wire(const host::nodes::NativeRecipe &recipe, const char *input) {
    const std::string name = std::string("N") + std::to_string(count_++);
    graph().addNativeNode(recipe, name);
    graph().connect(name, "Out", "Surface", input);
  }

  // The same field names exist in every layout struct, so one template fills any of them. It
  // zero-initialises, then sets distinct values, so a test can tell which fields the shader wrote;
  // replacement_percentage starts at 0.
  template <class SA>
  static SA sample(int layout) {
    SA sa{};
    sa.layout = layout;
    sa.color[0] = 0.5;
    sa.color[1] = 0.25;
    sa.color[2] = 0.125;
    sa.diffuse = 0.8;
    sa.specular = 0.2;
    sa.roughness = 0.25;
    sa.mirror = 0.1;
    sa.transparency = 0.3;
    sa.eta = 1.5;
    sa.replacement_percentage = 0.0;
    sa.diffuseShade[0] = 0.7;
    return sa;
  }

  veskNodalShadingFuncs *service_ = nullptr;
  int count_ = 0;
};

// With nothing connected, only roughness may differ from the input record.
TEST_F(Evaluate, NothingConnectedLeavesTheSampleButRoughnessRoundTrips) {
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  sa.roughness = 0.3;
  auto before = sa;
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  // Roughness passes through glossiness as 1 / roughness and back (0.3 to 3.333… to 0.3), which
  // can change the last bits, so this uses a near-equality.
  EXPECT_DOUBLE_EQ(sa.roughness, 1.0 / (1.0 / 0.3));
  // Restoring the exact roughness lets memcmp prove that no other byte changed.
  sa.roughness = before.roughness;
  EXPECT_EQ(std::memcmp(&sa, &before, sizeof sa), 0);
  EXPECT_EQ(service().flags(), 0x400u);
}

// Override wired to 0 leaves the record byte for byte as it arrived, even with both colour inputs
// connected.
TEST_F(Evaluate, OverrideZeroLeavesTheSampleWhateverIsConnected) {
  wire(constantColour(1, 0, 0), "Colour");
  wire(constantColour(0, 1, 0), "Colour Override");
  wire(constantInt(0), "Override");
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  auto before = sa;
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(std::memcmp(&sa, &before, sizeof sa), 0);
}

// Glossiness 8 gives roughness 1 / 8 = 0.125, and unconnected Specular keeps the sample's 0.2.
// Flags gain one bit for each channel written.
TEST_F(Evaluate, ConnectedChannelsReplaceTheSurfacesValues) {
  wire(constantColour(1, 0, 0), "Colour");
  wire(constantScalar(0.6), "Diffuse");
  wire(constantScalar(8.0), "Glossiness");
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(sa.color[0], 1.0);
  EXPECT_EQ(sa.color[1], 0.0);
  EXPECT_EQ(sa.diffuse, 0.6);
  EXPECT_EQ(sa.roughness, 0.125);
  EXPECT_EQ(sa.specular, 0.2);
  EXPECT_EQ(service().flags(), 0x400u | LWSHF_COLOR | LWSHF_DIFFUSE | LWSHF_ROUGH);
}

// Samples call the inputs found connected as the frame began: one
// disconnected before the next frame is no longer asked, one connected
// then is.
TEST_F(Evaluate, ConnectionsAreReadAgainForEachFrame) {
  wire(constantColour(1, 0, 0), "Colour");
  init();
  // Starts frame 1, whose connections (Colour only) the next sample uses.
  EXPECT_EQ(service().newTime(1, 0.0), nullptr);
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(sa.color[0], 1.0);
  EXPECT_EQ(sa.diffuse, 0.8);

  // Colour is unwired and Diffuse wired between frames. After newTime the colour is the sample's
  // own 0.5 and diffuse becomes 0.6.
  graph().disconnect("Surface", "Colour");
  wire(constantScalar(0.6), "Diffuse");
  EXPECT_EQ(service().newTime(2, 1.0), nullptr);
  sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(sa.color[0], 0.5);
  EXPECT_EQ(sa.diffuse, 0.6);
}

// Roughness is 1 / glossiness, so a glossiness of 0 gives infinity rather than an error.
TEST_F(Evaluate, GlossinessZeroMakesRoughnessInfinite) {
  wire(constantScalar(0.0), "Glossiness");
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_TRUE(std::isinf(sa.roughness));
}

// With a material connected, mirror comes out 1.0, though Reflection is wired to 0.2.
TEST_F(Evaluate, MaterialSetsTheMirrorAndAllShadingFlags) {
  graph().addNativeNode(host::nodes::materialMaker(), "Maker");
  graph().connect("Maker", "Material", "Surface", "Material");
  wire(constantScalar(0.2), "Reflection");
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(sa.mirror, 1.0);
  EXPECT_EQ(service().flags() & 0x7C40u, 0x7C40u);
}

// Colour Override fills replacement_color and sets replacement_percentage to 1, while color keeps
// the sample's 0.5.
TEST_F(Evaluate, ColourOverrideAloneSetsTheReplacement) {
  wire(constantColour(0.1, 0.2, 0.3), "Colour Override");
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(sa.replacement_percentage, 1.0);
  EXPECT_EQ(sa.replacement_color[2], 0.3);
  EXPECT_EQ(sa.color[0], 0.5);
}

// Whether init finds an enabled master decides whether samples change.
struct MasterCase {
  const char *name;
  bool enabled;
  bool present;
  uint32_t program;
  bool overridden;
};
class MasterScan : public Evaluate, public ::testing::WithParamInterface<MasterCase> {};

// Only an enabled master under the Layout program overrides. In the other three cases color keeps
// its green of 0.25 and flags stay 0.
TEST_P(MasterScan, DecidesWhetherSamplesAreOverridden) {
  const MasterCase &c = GetParam();
  auto &masters = host::SceneServices::instance().scene().masters();
  masters.clear();
  if (c.present) addMaster(c.enabled);
  host().identity().setProgram(c.program);
  wire(constantColour(1, 1, 1), "Colour");
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(sa.color[1] == 1.0, c.overridden);
  EXPECT_EQ(service().flags() != 0, c.overridden);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MasterScan,
                         ::testing::Values(MasterCase{"enabled", true, true, LWSYS_LAYOUT, true},
                                           MasterCase{"none", true, false, LWSYS_LAYOUT, false},
                                           MasterCase{"disabled", false, true, LWSYS_LAYOUT, false},
                                           MasterCase{"modeler", true, true, LWSYS_MODELER, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// setState(0), called after init, turns the graph off for the samples that follow.
TEST_F(Evaluate, DisabledGraphLeavesSamplesAlone) {
  wire(constantColour(1, 1, 1), "Colour");
  init();
  service().setState(0);
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(sa.color[0], 0.5);
}

// The same sample in each host's record layout gives the same result.
struct LayoutCase {
  int major, minor;
};
// check evaluates a record in one layout and expects the same values whatever that layout's field
// offsets are.
class Layouts : public Evaluate, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  template <class SA>
  void check(int layout) {
    auto sa = sample<SA>(layout);
    service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
    // Wired values (0.9, 0.6 and the 0.4 override) must land in the layout's fields, and the
    // sample's own specular 0.2 and eta 1.5 must stay.
    EXPECT_EQ(sa.color[0], 0.9);
    EXPECT_EQ(sa.diffuse, 0.6);
    EXPECT_EQ(sa.specular, 0.2);
    EXPECT_EQ(sa.replacement_percentage, 1.0);
    EXPECT_EQ(sa.replacement_color[1], 0.4);
    EXPECT_EQ(sa.eta, 1.5);
  }
};

TEST_P(Layouts, ReadAndWriteTheRightFields) {
  const LayoutCase c = GetParam();
  host().identity().setVersion(c.major, c.minor);
  wire(constantColour(0.9, 0.9, 0.9), "Colour");
  wire(constantScalar(0.6), "Diffuse");
  wire(constantColour(0.4, 0.4, 0.4), "Colour Override");
  init();
  // 9.3 and 9.4 use the 93 layout, 9.5 uses the 95, and 9.6 and 10.0 use the 96.
  if (c.major == 9 && c.minor < 5) {
    check<LWShaderAccess93>(LWSHADING_LAYOUT_93);
  } else if (c.major == 9 && c.minor == 5) {
    check<LWShaderAccess95>(LWSHADING_LAYOUT_95);
  } else {
    check<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, Layouts,
                         ::testing::Values(LayoutCase{9, 3}, LayoutCase{9, 4}, LayoutCase{9, 5},
                                           LayoutCase{9, 6}, LayoutCase{10, 0}));

// The Expose Surface node reads the sample as it arrived, never what the
// graph has replaced in it.
TEST_F(Evaluate, ExposedValuesAreThoseBeforeTheOverride) {
  // Colour is replaced with red, yet the exposed colour feeding Colour Override is the sample's
  // 0.5, 0.25. The exposed glossiness is 1 / 0.25 = 4, which lands in Diffuse.
  graph().addModuleNode("veskExposeSurface", "Surface values");
  wire(constantColour(1, 0, 0), "Colour");
  graph().connect("Surface values", "Colour", "Surface", "Colour Override");
  graph().connect("Surface values", "Glossiness", "Surface", "Diffuse");
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(sa.color[0], 1.0);
  EXPECT_EQ(sa.replacement_color[0], 0.5);
  EXPECT_EQ(sa.replacement_color[1], 0.25);
  EXPECT_EQ(sa.diffuse, 4.0);
}

// In an editor other than the global graph, the Expose Surface output stays unset.
TEST_F(Evaluate, ExposeOutsideTheGlobalGraphSetsNothing) {
  auto &editor = nodes().createEditor("Own graph", "Surface");
  editor.addModuleNode("veskExposeSurface", "Surface values");
  EXPECT_FALSE(editor.evaluateOutput("Surface values", "Colour").isSet());
}

// A node in the global graph sees the sample the shader was handed: every
// field the nodal record shares with it, the render thread's number
// included. A host native type stands in for a node that reads them.
host::nodes::NativeRecipe sampleProbe() {
  // The static initialiser defines the type once, however many tests call this.
  static const bool defined = [] {
    host::nodes::defineNativeType({"SampleProbe",
                                   {},
                                   {},
                                   {{"Out", NOT_SCALAR}},
                                   [](const host::nodes::NativeNode &, LWNodalAccess *access,
                                      host::nodes::ValueRequest &request) {
                                     // The probe reads the record as the 96 layout, the only
                                     // layout the test below passes.
                                     const auto &na =
                                         *reinterpret_cast<const LWNodalAccess96 *>(access);
                                     // Three fields are packed into one scalar: thread 7, sx 42
                                     // and polNum 3 give 7000 + 42 + 0.3 = 7042.3.
                                     const double seen =
                                         na.thread * 1000.0 + na.sx + na.polNum / 10.0;
                                     request.set(&seen);
                                   }});
    return true;
  }();
  (void)defined;
  return {"SampleProbe", {}};
}

TEST_F(Evaluate, NodesSeeTheSampleAndItsThread) {
  graph().addNativeNode(sampleProbe(), "Probe");
  graph().connect("Probe", "Out", "Surface", "Diffuse");
  init();
  for (int thread : {0, 1, 7}) {
    auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
    sa.thread = thread;
    sa.sx = 42;
    sa.polNum = 3;
    service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
    EXPECT_EQ(sa.diffuse, thread * 1000.0 + 42.3) << "thread " << thread;
  }
}

// A scalar node that counts its evaluations, to tell an input not asked
// from one asked whose value went nowhere.
std::atomic<int> countedEvaluations{0};
// The type is defined once. Each evaluation adds one to countedEvaluations and yields 0.75.
host::nodes::NativeRecipe countingScalar() {
  static const bool defined = [] {
    host::nodes::defineNativeType(
        {"CountingScalar",
         {},
         {},
         {{"Out", NOT_SCALAR}},
         [](const host::nodes::NativeNode &, LWNodalAccess *, host::nodes::ValueRequest &request) {
           ++countedEvaluations;
           const double value = 0.75;
           request.set(&value);
         }});
    return true;
  }();
  (void)defined;
  return {"CountingScalar", {}};
}

// A shadow ray's sample: the host reads only the transparency, the colour
// and the colour filter, so only the inputs that set them are evaluated;
// the others are not asked and their channels keep the host's values.
TEST_F(Evaluate, AShadowRayEvaluatesOnlyWhatFiltersTheLight) {
  // Colour, Transparency and Colour Filter get constants. Six other inputs get counting nodes,
  // which show whether the shadow sample asked them.
  wire(constantColour(1, 0, 0), "Colour");
  wire(constantScalar(0.9), "Transparency");
  wire(constantScalar(0.5), "Colour Filter");
  const char *others[] = {"Diffuse", "Luminosity",      "Glossiness",
                          "Normal",  "Diffuse Shading", "Colour Override"};
  for (const char *input : others) wire(countingScalar(), input);
  init();
  // The counter is reset just before the shadow sample, so only evaluate's requests count.
  countedEvaluations = 0;
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  sa.flags = LWRT_SHADOW;
  auto expected = sa;
  expected.color[0] = 1.0;
  expected.color[1] = expected.color[2] = 0.0;
  expected.transparency = 0.9;
  expected.colorFL = 0.5;
  // Only color, transparency and colorFL may differ from the record as it arrived; memcmp checks
  // every other byte.
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(std::memcmp(&sa, &expected, sizeof sa), 0);
  EXPECT_EQ(countedEvaluations, 0);

  // Any other sample asks every connected input.
  auto lit = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&lit));
  // The lit sample asks each of the six counting inputs exactly once.
  EXPECT_EQ(countedEvaluations, int(std::size(others)));
  EXPECT_EQ(lit.diffuse, 0.75);
}

// On a shadow ray, a connected material changes only the transparency, here to the 0.4 wired into
// it.
TEST_F(Evaluate, AShadowRayTakesTheMaterialsTransparencyAlone) {
  graph().addNativeNode(host::nodes::materialMaker(), "Maker");
  graph().connect("Maker", "Material", "Surface", "Material");
  graph().addNativeNode(constantScalar(0.4), "Clear");
  graph().connect("Clear", "Out", "Maker", "Transparency");
  init();
  auto sa = sample<LWShaderAccess96>(LWSHADING_LAYOUT_96);
  sa.flags = LWRT_SHADOW;
  auto expected = sa;
  expected.transparency = 0.4;
  service().evaluate(reinterpret_cast<LWShaderAccess *>(&sa));
  EXPECT_EQ(std::memcmp(&sa, &expected, sizeof sa), 0);
}

// The service has been acquired but nothing evaluated, so there is no current sample.
TEST_F(Evaluate, NoSampleIsCurrentOutsideAnEvaluation) {
  EXPECT_EQ(service().currentSample(), nullptr);
}

}  // namespace

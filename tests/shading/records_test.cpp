// The records a sample is shaded with: the layout each host version gets,
// and the same sample read back alike from every layout.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include <host/identity.h>
#include <host/shading/nodal_record.h>
#include <host/shading/record_layout.h>
#include <host/shading/sample_context.h>
#include <host/shading/shader_record.h>

namespace host::shading {
namespace {

// One row per host version: the record layout that version should get and the shader version that
// layout reports.
struct VersionCase {
  int major, minor;
  RecordLayout layout;
  int shaderVersion;
};

// The cases sit on the layout boundaries: up to 9.4 gives V93, 9.5 gives V95, and 9.6 onward gives
// V96. Minor 15 is compared as a number, so 9.15 comes after 9.6 and gets V96.
TEST(RecordLayout, FollowsTheHostVersion) {
  const VersionCase cases[] = {
      {9, 2, RecordLayout::V93, 5},  {9, 3, RecordLayout::V93, 5},  {9, 4, RecordLayout::V93, 5},
      {9, 5, RecordLayout::V95, 5},  {9, 6, RecordLayout::V96, 6},  {9, 15, RecordLayout::V96, 6},
      {10, 0, RecordLayout::V96, 6}, {11, 5, RecordLayout::V96, 6},
  };
  for (const VersionCase &c : cases) {
    HostIdentity identity;
    identity.setVersion(c.major, c.minor);
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    EXPECT_EQ(layoutFor(identity), c.layout);
    EXPECT_EQ(shaderVersion(layoutFor(identity)), c.shaderVersion);
  }
}

// Most fields hold distinct values, so a value read back from a record shows which field it came
// from. The ray source lies 10 units straight along +Z from the position, which matches rayLength
// 10.
Sample someSample() {
  Sample s;
  s.object = 7;
  s.polygon = 12;
  s.position = {1, 2, 3};
  s.objectPosition = {0.5, 0.25, 0.125};
  s.geometricNormal = {0, 0, 1};
  s.normal = {0, 0.6, 0.8};
  s.raySource = {1, 2, 13};
  s.rayLength = 10;
  s.x = 40;
  s.y = 30;
  s.subX = 0.25;
  s.subY = 0.75;
  s.vertices = {1, 2, 3, 0};
  s.weights = {0.5, 0.25, 0.25, 0};
  s.vertexPositions = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
  s.bounces = 2;
  s.source = 9;
  s.thread = 3;
  return s;
}

// Each channel has its own value, so a swapped field in a record shows up. Glossiness 0.25 is
// chosen so the derived roughness comes out exactly 4.
scene::SurfaceChannels someChannels() {
  scene::SurfaceChannels c;
  c.color = {0.1, 0.2, 0.3};
  c.luminosity = 0.05;
  c.diffuse = 0.7;
  c.specular = 0.4;
  c.glossiness = 0.25;
  c.reflection = 0.15;
  c.transparency = 0.35;
  c.refractionIndex = 1.5;
  c.translucency = 0.45;
  c.colorHighlights = 0.55;
  c.colorFilter = 0.65;
  c.diffuseSharpness = 0.75;
  c.additiveTransparency = 0.85;
  c.reflectionBlurring = 0.95;
  c.refractionBlurring = 0.05;
  return c;
}

// Each test below runs once for every layout in the instantiation.
class EveryLayout : public ::testing::TestWithParam<RecordLayout> {};

INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout,
                         ::testing::Values(RecordLayout::V93, RecordLayout::V95, RecordLayout::V96),
                         [](const auto &info) {
                           // The test name is "L" followed by the first and third characters of
                           // the layout's string.
                           return std::string("L") + toString(info.param)[0] +
                                  toString(info.param)[2];
                         });

TEST_P(EveryLayout, ShaderRecordHoldsTheSampleAndTheChannels) {
  const Sample sample = someSample();
  scene::Surface surface;
  surface.handle = 77;
  Sample onSurface = sample;
  // Surface handle 77 must reach the record as the surface ID, reinterpreted as a pointer value.
  onSurface.surface = &surface;
  ShaderRecord record(GetParam());
  record.fill(onSurface, someChannels());

  EXPECT_EQ(record.access()->layout, layoutNumber(GetParam()));
  // The lambda is generic because visit hands it the struct for the active layout, so the same
  // field checks compile against each layout's own type.
  record.visit([&](const auto &r) {
    EXPECT_EQ(r.lights.illuminate, hostLightQueries().illuminate);
    EXPECT_EQ(r.lights.illuminateShadowed, hostLightQueries().illuminateShadowed);
    EXPECT_EQ(r.rayTrace, hostRayTrace());
    EXPECT_EQ(r.rayCast, hostRayCast());
    EXPECT_EQ(r.sx, 40);
    EXPECT_EQ(r.sy, 30);
    EXPECT_EQ(r.wPos[2], 3.0);
    EXPECT_EQ(r.oPos[1], 0.25);
    EXPECT_EQ(r.wNorm[1], 0.6);
    EXPECT_EQ(r.wNorm0[2], 0.8);
    EXPECT_EQ(r.gNorm[2], 1.0);
    // From position (1, 2, 3), the direction back to the source (1, 2, 13) is (0, 0, 1). Its dot
    // product with the normal (0, 0.6, 0.8) is 0.8.
    EXPECT_DOUBLE_EQ(r.cosine, 0.8);  // the ray comes straight along +Z
    EXPECT_EQ(r.objID, 7u);
    EXPECT_EQ(r.polNum, 12);
    EXPECT_EQ(r.verts[2], 3u);
    EXPECT_EQ(r.weights[1], 0.25);
    EXPECT_EQ(r.vertsWPos[2][2], 1.0);
    EXPECT_EQ(r.bounces, 2);
    EXPECT_EQ(r.sourceID, 9u);
    EXPECT_EQ(r.surface, reinterpret_cast<LWSurfaceID>(std::uintptr_t(77)));

    EXPECT_EQ(r.color[2], 0.3);
    EXPECT_EQ(r.luminous, 0.05);
    EXPECT_EQ(r.diffuse, 0.7);
    EXPECT_EQ(r.specular, 0.4);
    EXPECT_EQ(r.roughness, 4.0);  // 1 / glossiness
    EXPECT_EQ(r.mirror, 0.15);
    EXPECT_EQ(r.transparency, 0.35);
    EXPECT_EQ(r.eta, 1.5);
    EXPECT_EQ(r.translucency, 0.45);
    EXPECT_EQ(r.colorHL, 0.55);
    EXPECT_EQ(r.colorFL, 0.65);
    EXPECT_EQ(r.difSharpness, 0.75);
    EXPECT_EQ(r.addTransparency, 0.85);
    EXPECT_EQ(r.reflectionBlur, 0.95);
    EXPECT_EQ(r.refractionBlur, 0.05);
    // The output fields must start at zero. One component of each shade is summed, and the sum
    // stays 0 only if none was set.
    EXPECT_EQ(r.replacement_percentage, 0.0);
    EXPECT_EQ(r.diffuseShade[0] + r.specularShade[1] + r.reflectionShade[2], 0.0);
  });
}

TEST_P(EveryLayout, NodalRecordSharesTheShaderRecordsFields) {
  ShaderRecord shader(GetParam());
  shader.fill(someSample(), someChannels());
  // The nodal record is built from an already filled shader record, so a field checked here can
  // only come from that copy.
  NodalRecord nodal(shader);

  EXPECT_EQ(nodal.access()->layout, layoutNumber(GetParam()));
  nodal.visit([&](const auto &n) {
    EXPECT_EQ(n.lights.intensity, hostLightQueries().intensity);
    EXPECT_EQ(n.rayTrace, hostRayTrace());
    EXPECT_EQ(n.sx, 40);
    EXPECT_EQ(n.polNum, 12);
    EXPECT_EQ(n.weights[0], 0.5);
    EXPECT_EQ(n.vertsWPos[1][1], 1.0);
    EXPECT_EQ(n.sourceID, 9u);
  });

  NodalGeometry geometry;
  // Reading goes through the layout-neutral access pointer, so readGeometry must pick the layout
  // from the record's layout number.
  ASSERT_TRUE(readGeometry(nodal.access(), geometry));
  EXPECT_EQ(geometry.position, (scene::Vec3{1, 2, 3}));
  EXPECT_EQ(geometry.normal, (scene::Vec3{0, 0.6, 0.8}));
  EXPECT_EQ(geometry.raySource, (scene::Vec3{1, 2, 13}));
}

// Glossiness 0 turns 1 / glossiness into infinity, not an error.
TEST(ShaderRecord, ZeroGlossinessIsInfinitelyRough) {
  scene::SurfaceChannels channels;
  channels.glossiness = 0.0;
  ShaderRecord record(RecordLayout::V96);
  record.fill(Sample(), channels);
  record.visit(
      [](const auto &r) { EXPECT_EQ(r.roughness, std::numeric_limits<double>::infinity()); });
}

TEST(NodalGeometry, RefusesAnUnknownLayout) {
  LWNodalAccess93 record{};
  record.layout = 42;
  NodalGeometry geometry;
  // A layout number outside the known ones makes readGeometry return false. A null record does the
  // same.
  EXPECT_FALSE(readGeometry(reinterpret_cast<LWNodalAccess *>(&record), geometry));
  EXPECT_FALSE(readGeometry(nullptr, geometry));
}

}  // namespace
}  // namespace host::shading

// The host's lighting model on a single record: Lambert diffuse, highlights,
// mirror and refraction rays, what shaders supplied, the replacement colour.
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <host/shading/lighting_model.h>
#include <host/shading/sample_context.h>
#include <host/shading/shader_record.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using testing::near;

// Converts degrees to radians.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Specular is zeroed, so only the diffuse term lights the record unless a test raises another
// channel.
scene::SurfaceChannels matte(const scene::Vec3 &colour, double diffuse) {
  scene::SurfaceChannels channels;
  channels.color = colour;
  channels.diffuse = diffuse;
  channels.specular = 0.0;
  return channels;
}

// The floor point at the origin, facing +Y, seen from `eye`.
Sample floorPoint(const scene::Vec3 &eye = {0, 2, 0}) {
  Sample sample;
  sample.position = {0, 0, 0};
  sample.normal = sample.geometricNormal = {0, 1, 0};
  // The eye position becomes the ray's source, so the view ray runs from eye toward the origin.
  sample.raySource = eye;
  return sample;
}

// Shades one record under `lights` with the default (empty) world, or
// `world`, after `edit` changed the record as a shader would.
template <class Edit>
scene::Vec3 shadeWith(const LightSet &lights, const Sample &sample,
                      const scene::SurfaceChannels &channels, unsigned int supplied, Edit edit,
                      const Occlusion &world = Occlusion::none()) {
  // Lights and world are installed for the scope. The record is filled from the sample and
  // channels, then changed by edit through visit. The supplied bits say which results the edit
  // already provides, and the host computes the rest.
  const SampleContext context{&lights, &world};
  SampleContextScope scope(context);
  ShaderRecord record(RecordLayout::V96);
  record.fill(sample, channels);
  record.visit(edit);
  return applyLightingModel(record, supplied, lights);
}

scene::Vec3 shade(const LightSet &lights, const Sample &sample,
                  const scene::SurfaceChannels &channels,
                  const Occlusion &world = Occlusion::none()) {
  // With no supplied bits and a no-op edit, the host computes everything itself.
  return shadeWith(
      lights, sample, channels, 0, [](auto &) {}, world);
}

// A distant light arriving from `degrees` off the floor's normal, in the
// X-Y plane.
SceneLight sunAt(double degrees, double intensity = 1.0) {
  const double a = degrees * kDegree;
  // This is the light's travel direction. At 0 degrees it is (0, -1, 0), straight down; at 60
  // degrees it is (-0.866, -0.5, 0), whose cosine with the normal is 0.5.
  return SceneLight::distant(1, {-std::sin(a), -std::cos(a), 0}, {1, 1, 1}, intensity);
}

struct LambertCase {
  const char *what;
  double degrees;   // the light, off the normal
  scene::Vec3 eye;  // where the floor is seen from
  double intensity;
  double expected;  // of colour x diffuse
};

// Each case's factor is the cosine times the intensity, and the result is colour times 0.9 times
// that factor. At 60 degrees and half intensity, red is 0.8 * 0.9 * 0.25 = 0.18. A slanted eye
// leaves Lambert unchanged. Light from below counts only when the eye is also below.
TEST(LightingModel, LitFloorUnderOneDistantLightIsLambert) {
  const scene::Vec3 colour{0.8, 0.6, 0.4};
  const LambertCase cases[] = {
      {"head-on", 0, {0, 2, 0}, 1.0, 1.0},
      {"at 60 degrees", 60, {0, 2, 0}, 1.0, 0.5},
      {"at 60 degrees, half intensity", 60, {0, 2, 0}, 0.5, 0.25},
      {"seen at a slant", 0, {3, 1, 0}, 1.0, 1.0},
      {"grazing", 90, {0, 2, 0}, 1.0, 0.0},
      {"from below, seen from above", 180, {0, 2, 0}, 1.0, 0.0},
      {"from below, seen from below", 180, {0, -2, 0}, 1.0, 1.0},
  };
  for (const LambertCase &c : cases) {
    SCOPED_TRACE(c.what);
    const LightSet lights({sunAt(c.degrees, c.intensity)});
    const scene::Vec3 result = shade(lights, floorPoint(c.eye), matte(colour, 0.9));
    const double k = 0.9 * c.expected;
    EXPECT_TRUE(near(result, {colour[0] * k, colour[1] * k, colour[2] * k}, 1e-12));
  }
}

TEST(LightingModel, LightsAddUp) {
  // The sun gives 0.5 white and the red point light one unit straight above adds its full 1. The
  // sum is (1.5, 0.5, 0.5).
  const LightSet lights({sunAt(0, 0.5), SceneLight::point(2, {0, 1, 0}, {1, 0, 0}, 1.0)});
  EXPECT_TRUE(near(shade(lights, floorPoint(), matte({1, 1, 1}, 1.0)), {1.5, 0.5, 0.5}));
}

TEST(LightingModel, HighlightPeaksWhereLightMirrorsIntoTheEye) {
  // Diffuse 0 leaves only the highlight. With both light and eye straight above, the mirrored
  // light meets the eye, and the result equals the specular 0.5.
  scene::SurfaceChannels glossy = matte({0.2, 0.4, 0.6}, 0.0);
  glossy.specular = 0.5;
  const LightSet lights({sunAt(0)});
  EXPECT_TRUE(near(shade(lights, floorPoint(), glossy), {0.5, 0.5, 0.5}))
      << "white highlight at full strength";

  // Full colour highlights multiply the highlight by the surface colour: 0.5 * (0.2, 0.4, 0.6) =
  // (0.1, 0.2, 0.3).
  glossy.colorHighlights = 1.0;
  EXPECT_TRUE(near(shade(lights, floorPoint(), glossy), {0.1, 0.2, 0.3}))
      << "colour highlights tint it with the surface colour";

  const scene::Vec3 off = shade(lights, floorPoint({2, 1, 0}), glossy);
  EXPECT_LT(off[0], 0.01) << "seen from aside, the highlight is gone";
}

TEST(LightingModel, LuminosityShinesWithoutLight) {
  scene::SurfaceChannels glowing = matte({0.5, 1.0, 0.25}, 1.0);
  glowing.luminosity = 0.5;
  // Luminosity 0.5 times the colour, with no lights at all, gives (0.25, 0.5, 0.125).
  EXPECT_TRUE(near(shade(LightSet(), floorPoint(), glowing), {0.25, 0.5, 0.125}));
}

// Reports light from straight above with colour (0.25, 0.5, 1). On a white, fully diffuse floor,
// the result equals that colour only if this answer replaced the 60-degree sun's.
int alwaysFromAbove(LWItemID, const double[3], double direction[3], double colour[3]) {
  direction[0] = 0, direction[1] = 1, direction[2] = 0;
  colour[0] = 0.25, colour[1] = 0.5, colour[2] = 1.0;
  return 1;
}

TEST(LightingModel, AsksTheRecordsLightQueries) {
  const LightSet lights({sunAt(60)});
  const scene::Vec3 result = shadeWith(lights, floorPoint(), matte({1, 1, 1}, 1.0), 0, [](auto &r) {
    r.lights.illuminateShadowed = alwaysFromAbove;
  });
  EXPECT_TRUE(near(result, {0.25, 0.5, 1.0})) << "the replaced query answers, not the sun";

  const scene::Vec3 dark = shadeWith(lights, floorPoint(), matte({1, 1, 1}, 1.0), 0,
                                     [](auto &r) { r.lights.illuminateShadowed = nullptr; });
  EXPECT_TRUE(near(dark, {0, 0, 0})) << "no query, no light";
}

TEST(LightingModel, LeavesSuppliedShadingAlone) {
  const LightSet lights({sunAt(0)});
  // With LWSHF_DIFFUSESHADE supplied, the shader's (0.1, 0.2, 0.3) stands. Without it, the host
  // overwrites it with its own Lambert (1, 1, 1).
  auto giveDiffuse = [](auto &r) {
    r.diffuseShade[0] = 0.1, r.diffuseShade[1] = 0.2, r.diffuseShade[2] = 0.3;
  };
  EXPECT_TRUE(
      near(shadeWith(lights, floorPoint(), matte({1, 1, 1}, 1.0), LWSHF_DIFFUSESHADE, giveDiffuse),
           {0.1, 0.2, 0.3}));
  EXPECT_TRUE(
      near(shadeWith(lights, floorPoint(), matte({1, 1, 1}, 1.0), 0, giveDiffuse), {1, 1, 1}))
      << "without the flag the host computes it";
}

TEST(LightingModel, ReplacementColourMixesInLast) {
  const LightSet lights({sunAt(0)});
  // The lit grey is 0.5. At 25 %, red is 0.75 * 0.5 + 0.25 * 1 = 0.625 and the other channels are
  // 0.375. At 300 %, the percentage clamps to 100 %.
  auto replace = [](double percentage) {
    return [percentage](auto &r) {
      r.replacement_percentage = percentage;
      r.replacement_color[0] = 1, r.replacement_color[1] = 0, r.replacement_color[2] = 0;
    };
  };
  const scene::SurfaceChannels grey = matte({0.5, 0.5, 0.5}, 1.0);
  EXPECT_TRUE(near(shadeWith(lights, floorPoint(), grey, 0, replace(0.25)), {0.625, 0.375, 0.375}));
  EXPECT_TRUE(near(shadeWith(lights, floorPoint(), grey, 0, replace(1.0)), {1, 0, 0}));
  EXPECT_TRUE(near(shadeWith(lights, floorPoint(), grey, 0, replace(3.0)), {1, 0, 0}))
      << "clamped to 100 %";
}

// Every traced ray sees `colour`; remembers the last direction.
class Sky : public Occlusion {
 public:
  // trace is const, so last is mutable. Each call overwrites it, so only the final ray is kept.
  explicit Sky(scene::Vec3 colour) : colour_(colour) {}
  double trace(const scene::Vec3 &, const scene::Vec3 &direction,
               scene::Vec3 &colour) const override {
    last = direction;
    colour = colour_;
    // Returns distance -1 with the sky's colour.
    return -1.0;
  }
  mutable scene::Vec3 last{0, 0, 0};

 private:
  scene::Vec3 colour_;
};

// Viewed from (-1, 1, 0), the ray toward the origin is (1, -1, 0)/√2 and mirrors to (1, 1, 0)/√2.
// Half of the blue sky comes back, and diffuse 0 adds nothing.
TEST(LightingModel, MirrorTracesTheReflectedRay) {
  scene::SurfaceChannels mirror = matte({1, 1, 1}, 0.0);
  mirror.reflection = 0.5;
  const Sky sky({0, 0, 1});
  const scene::Vec3 result = shade(LightSet(), floorPoint({-1, 1, 0}), mirror, sky);
  EXPECT_TRUE(near(result, {0, 0, 0.5}));
  EXPECT_TRUE(near(sky.last, {std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-12));
}

// Transparency 0.75 leaves 0.25 of the diffuse. Transmission adds 0.75 of white filtered by the
// colour. Red is 0.25 + 0.75 = 1, and green is 0.125 + 0.375 = 0.5.
TEST(LightingModel, TransparencyTracesThroughAndDimsTheDiffuse) {
  scene::SurfaceChannels glass = matte({1, 0.5, 0.5}, 1.0);
  glass.transparency = 0.75;
  glass.colorFilter = 1.0;
  const Sky behind({1, 1, 1});
  const LightSet lights({sunAt(0)});
  // Diffuse 0.25 of the colour, plus 0.75 of what is behind, filtered by it.
  EXPECT_TRUE(near(shade(lights, floorPoint(), glass, behind),
                   {0.25 + 0.75, 0.125 + 0.375, 0.125 + 0.375}));
  EXPECT_TRUE(near(behind.last, {0, -1, 0}, 1e-12)) << "index 1 bends nothing";

  // Additive transparency keeps the full diffuse (1, 0.5, 0.5) and still adds the transmitted
  // light.
  glass.additiveTransparency = 1.0;
  EXPECT_TRUE(
      near(shade(lights, floorPoint(), glass, behind), {1 + 0.75, 0.5 + 0.375, 0.5 + 0.375}))
      << "additive transparency keeps the diffuse";

  glass.refractionIndex = 1.5;
  shade(lights, floorPoint({-1, 1, 0}), glass, behind);
  // sin 45 / 1.5 ≈ 0.471, so the ray continues downward at about 28 degrees from the normal.
  const double sinOut = std::sqrt(0.5) / 1.5;  // Snell, entering at 45 degrees
  EXPECT_TRUE(near(behind.last, {sinOut, -std::sqrt(1 - sinOut * sinOut), 0}, 1e-12));
}

// Every traced ray sees `colour`; remembers every direction.
class Recorder : public Occlusion {
 public:
  // Returns distance 1 and keeps every direction, so tests can count the rays and inspect each
  // one.
  explicit Recorder(scene::Vec3 colour) : colour_(colour) {}
  double trace(const scene::Vec3 &, const scene::Vec3 &direction,
               scene::Vec3 &colour) const override {
    seen.push_back(direction);
    colour = colour_;
    return 1.0;
  }
  mutable std::vector<scene::Vec3> seen;

 private:
  scene::Vec3 colour_;
};

struct RefractionCase {
  const char *what;
  double degrees;  // between the ray and the polygon's normal
  bool front;      // the ray meets the polygon's front: it enters the object
  scene::Vec3 expected;
};

// Seen from below the floor, the ray meets the polygon's back and leaves the
// object: Snell's law from the index into air, or total internal reflection.
TEST(LightingModel, RefractionFollowsSnellBothWays) {
  const double a20 = 20 * kDegree, a60 = 60 * kDegree;
  // Leaving the glass at 20 degrees, 1.5 * sin 20 ≈ 0.513 is below 1, so the ray refracts. At 60
  // degrees, 1.5 * 0.866 ≈ 1.30 exceeds 1, so the ray reflects totally, its Y flipped: (sin 60,
  // -cos 60, 0).
  const double sinOut = 1.5 * std::sin(a20);
  const RefractionCase cases[] = {
      {"entering, bent toward the normal",
       20,
       true,
       {std::sin(a20) / 1.5, -std::sqrt(1 - std::pow(std::sin(a20) / 1.5, 2)), 0}},
      {"leaving, bent away from it", 20, false, {sinOut, std::sqrt(1 - sinOut * sinOut), 0}},
      {"leaving past the critical angle: mirrored", 60, false, {std::sin(a60), -std::cos(a60), 0}},
  };
  scene::SurfaceChannels glass = matte({1, 1, 1}, 0.0);
  glass.transparency = 1.0;
  glass.refractionIndex = 1.5;
  for (const RefractionCase &c : cases) {
    SCOPED_TRACE(c.what);
    // side -1 places the eye below the floor, so the view ray meets the polygon's back.
    const double a = c.degrees * kDegree, side = c.front ? 1.0 : -1.0;
    const Sky world({0, 1, 0});
    const scene::Vec3 result =
        shade(LightSet(), floorPoint({-std::sin(a), side * std::cos(a), 0}), glass, world);
    EXPECT_TRUE(near(world.last, c.expected, 1e-12));
    // With transparency 1 and diffuse 0, the result is the world's colour whichever way the ray
    // went.
    EXPECT_TRUE(near(result, {0, 1, 0}));
  }
}

// Blurred reflection casts 8 rays on the camera hit, 2 after one bounce and 1 from two bounces on.
// Every ray sees the same colour, so the average equals it exactly. Rays are unit length, lie
// above the mirror, fall inside a cone of half-angle atan(0.2) ≈ 11.3 degrees, and none is exactly
// the mirror ray.
TEST(LightingModel, BlurredReflectionAveragesJitteredRaysAroundTheMirroredOne) {
  scene::SurfaceChannels mirror = matte({1, 1, 1}, 0.0);
  mirror.reflection = 1.0;
  mirror.reflectionBlurring = 0.2;
  const scene::Vec3 mirrored{std::sqrt(0.5), std::sqrt(0.5), 0};
  const std::pair<int, std::size_t> raysByBounce[] = {{0, 8}, {1, 2}, {2, 1}, {5, 1}};
  for (const auto &[bounces, rays] : raysByBounce) {
    SCOPED_TRACE(bounces);
    Sample sample = floorPoint({-1, 1, 0});
    sample.bounces = bounces;
    const Recorder world({0.25, 0.5, 1});
    EXPECT_TRUE(near(shade(LightSet(), sample, mirror, world), {0.25, 0.5, 1}, 1e-12));
    ASSERT_EQ(world.seen.size(), rays);
    for (const scene::Vec3 &d : world.seen) {
      EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 1e-12);
      EXPECT_GT(d[1], 0.0) << "above the mirror";
      const double cosine = d[0] * mirrored[0] + d[1] * mirrored[1] + d[2] * mirrored[2];
      EXPECT_GE(cosine, std::cos(std::atan(0.2)) - 1e-12) << "inside the blur's cone";
      EXPECT_LT(cosine, 1.0 - 1e-9) << "jittered off the mirrored ray";
    }
    // The jitter is deterministic: shading the same sample again casts the same directions.
    const Recorder again({0, 0, 0});
    shade(LightSet(), sample, mirror, again);
    EXPECT_EQ(again.seen, world.seen) << "the same point, the same rays";
  }
}

TEST(LightingModel, BlurredRefractionStaysOnTheFarSide) {
  scene::SurfaceChannels glass = matte({1, 1, 1}, 0.0);
  glass.transparency = 1.0;
  // floorPoint leaves bounces at their default, so the camera ray count applies. Every jittered
  // ray must point below the floor (negative Y), even with the widest blur.
  glass.refractionBlurring = 1.0;  // as far as 45 degrees
  const Recorder world({1, 1, 1});
  shade(LightSet(), floorPoint({-1, 1, 0}), glass, world);
  ASSERT_EQ(world.seen.size(), std::size_t(kBlurRaysSeenByCamera));
  for (const scene::Vec3 &d : world.seen) EXPECT_LT(d[1], 0.0);
}

}  // namespace
}  // namespace host::shading

#include "host/shading/lighting_model.h"

#include <algorithm>
#include <cmath>

#include <lwsdk/shading.h>

#include "host/shading/sample_context.h"
#include "jitter.h"
#include "record_fields.h"
#include "vec_math.h"

namespace host::shading {
namespace {

using math::Vec3;

constexpr Vec3 kBlack{0, 0, 0};
constexpr Vec3 kWhite{1, 1, 1};

double clamp01(double value) {
  return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0;  // NaN counts as 0
}

// Diffuse sharpness pulls the light's falloff toward the terminator: the
// cosine is raised to 1 - 0.9 sharpness, so 0 is plain Lambert and 1 keeps
// a surface nearly fully lit until it turns away from the light.
double sharpened(double cosine, double sharpness) {
  const double s = clamp01(sharpness);
  return s > 0.0 ? std::pow(cosine, 1.0 - 0.9 * s) : cosine;
}

// Where the sample is seen from, with the normal turned to face the viewer:
// both sides of a polygon are lit alike, as by the renderer's own shading.
// `entering` tells a ray that meets the polygon's front (it passes into the
// object's inside, as the object's polygons face outwards) from one that
// meets its back, leaving the inside.
struct Frame {
  Vec3 point, normal, view;
  bool entering = true;
};

template <class R>
Frame frameOf(const R &r) {
  Frame f;
  f.point = math::fromArray(r.wPos);
  f.normal = math::normalize(math::fromArray(r.wNorm));
  f.view = math::normalize(math::sub(math::fromArray(r.raySource), f.point));
  if (math::length(f.view) == 0.0) f.view = f.normal;
  const Vec3 front = math::fromArray(r.gNorm);
  f.entering = math::dot(math::length(front) > 0.0 ? front : f.normal, f.view) >= 0.0;
  if (math::dot(f.normal, f.view) < 0.0) f.normal = math::neg(f.normal);
  return f;
}

// Light gathered over the scene's lights.
struct Gathered {
  Vec3 diffuse = kBlack;      // sum of light x sharpened cosine, lit side
  Vec3 translucent = kBlack;  // sum of light x cosine, far side
  Vec3 specular = kBlack;     // sum of light x (n . h)^exponent
};

template <class R>
Gathered gather(const R &r, const Frame &f, const LightSet &lights) {
  Gathered g;
  LWIlluminateFunc *illuminate = r.lights.illuminateShadowed;
  if (!illuminate) return g;
  const double exponent = specularExponent(1.0 / r.roughness);
  for (const SceneLight &light : lights.lights()) {
    double direction[3] = {0, 0, 0}, colour[3] = {0, 0, 0};
    if (!illuminate(light.id, r.wPos, direction, colour)) continue;
    const Vec3 towards = math::normalize(math::fromArray(direction));
    const Vec3 arriving = math::fromArray(colour);
    const double cosine = math::dot(f.normal, towards);
    if (cosine <= 0.0) {
      g.translucent = math::add(g.translucent, math::scale(arriving, -cosine));
      continue;
    }
    g.diffuse = math::add(g.diffuse, math::scale(arriving, sharpened(cosine, r.difSharpness)));
    const Vec3 half = math::normalize(math::add(towards, f.view));
    const double highlight = std::max(0.0, math::dot(f.normal, half));
    g.specular = math::add(g.specular, math::scale(arriving, std::pow(highlight, exponent)));
  }
  return g;
}

// `share`: how much of the sample's colour the ray stands for.
template <class R>
Vec3 traced(const R &r, const Frame &f, const Vec3 &direction, double share) {
  if (!r.rayTrace) return kBlack;
  double from[3], towards[3], colour[3] = {0, 0, 0};
  math::toArray(f.point, from);
  math::toArray(direction, towards);
  setTracedRayShare(share);
  r.rayTrace(from, towards, colour);
  setTracedRayShare(1.0);  // a record's rayTrace that is not the host's left it
  return math::fromArray(colour);
}

Vec3 mirrored(const Frame &f) {
  return math::sub(math::scale(f.normal, 2.0 * math::dot(f.normal, f.view)), f.view);
}

// Snell's law through the surface, into a medium of index `eta` when the ray
// enters the object and out of it into air (1) when it leaves; a ray that
// cannot pass (total internal reflection) is mirrored instead.
Vec3 refracted(const Frame &f, double eta) {
  const double index = eta > 0.0 ? eta : 1.0;
  const double ratio = f.entering ? 1.0 / index : index;
  const double cosIn = math::dot(f.normal, f.view);
  const double k = 1.0 - ratio * ratio * (1.0 - cosIn * cosIn);
  if (k < 0.0) return mirrored(f);
  return math::add(math::scale(math::neg(f.view), ratio),
                   math::scale(f.normal, ratio * cosIn - std::sqrt(k)));
}

// Rays a blurred reflection or refraction averages: many where the camera
// looks, few in what reflections and refractions show, so that the rays of
// a deep chain do not multiply beyond use.
int blurRays(int bounces) {
  return bounces <= 0 ? kBlurRaysSeenByCamera : bounces == 1 ? 2 : 1;
}

// `direction` turned by a random offset of up to `blur` (a fraction: 1
// reaches 45 degrees) in the plane across it, kept on the side of the
// surface given by `side` (+1 the viewer's, -1 the other).
Vec3 scattered(const Vec3 &direction, const Frame &f, double blur, int side, std::uint64_t seed,
               int index, int count) {
  const Vec3 helper = std::fabs(direction[0]) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  const Vec3 across =
      math::normalize(math::sub(helper, math::scale(direction, math::dot(helper, direction))));
  const Vec3 third = {direction[1] * across[2] - direction[2] * across[1],
                      direction[2] * across[0] - direction[0] * across[2],
                      direction[0] * across[1] - direction[1] * across[0]};
  // Uniform over the disc: stratified in angle, the radius from its square root.
  const double angle = 6.283185307179586 * (index + jitter::unit(seed, 2 * index)) / double(count);
  const double radius = blur * std::sqrt(jitter::unit(seed, 2 * index + 1));
  Vec3 out = math::normalize(
      math::add(direction, math::add(math::scale(across, radius * std::cos(angle)),
                                     math::scale(third, radius * std::sin(angle)))));
  const double height = math::dot(out, f.normal) * side;
  if (height <= 0.0) out = math::sub(out, math::scale(f.normal, 2.0 * side * height));
  return out;
}

// The colour seen along `direction`, or the mean over blurRays jittered
// rays around it when `blur` is above 0.
template <class R>
Vec3 seenAlong(const R &r, const Frame &f, const Vec3 &direction, double blur, int side,
               double share) {
  if (!(blur > 0.0)) return traced(r, f, direction, share);
  const int count = blurRays(r.bounces);
  const std::uint64_t seed = jitter::seed(f.point, direction);
  Vec3 sum = kBlack;
  for (int i = 0; i < count; ++i) {
    sum = math::add(sum,
                    traced(r, f, scattered(direction, f, std::min(blur, 1.0), side, seed, i, count),
                           share / count));
  }
  return math::scale(sum, 1.0 / count);
}

template <class R>
Vec3 shade(R &r, unsigned int supplied, const LightSet &lights) {
  const Frame f = frameOf(r);
  const Gathered light = gather(r, f, lights);
  const Vec3 colour = math::fromArray(r.color);
  const double opacity = clamp01(1.0 - r.transparency * (1.0 - r.addTransparency));

  if (!(supplied & LWSHF_DIFFUSESHADE)) {
    const Vec3 lit = math::add(math::scale(light.diffuse, r.diffuse * opacity),
                               math::scale(light.translucent, r.translucency));
    fields::copy(r.diffuseShade, math::mul(colour, lit));
  }
  if (!(supplied & LWSHF_SPECULARSHADE)) {
    const Vec3 tint = math::mix(kWhite, colour, r.colorHL);
    fields::copy(r.specularShade, math::scale(math::mul(tint, light.specular), r.specular));
  }
  if (!(supplied & LWSHF_REFLECTIONSHADE)) {
    const Vec3 seen = r.mirror != 0.0
                          ? seenAlong(r, f, mirrored(f), r.reflectionBlur, +1, std::fabs(r.mirror))
                          : kBlack;
    fields::copy(r.reflectionShade, math::scale(seen, r.mirror));
  }
  if (!(supplied & LWSHF_REFRACTIONSHADE)) {
    const Vec3 through = refracted(f, r.eta);
    const int side = math::dot(through, f.normal) > 0.0 ? +1 : -1;  // mirrored when it cannot pass
    const Vec3 seen = r.transparency != 0.0 ? seenAlong(r, f, through, r.refractionBlur, side,
                                                        std::fabs(r.transparency))
                                            : kBlack;
    const Vec3 filter = math::mix(kWhite, colour, r.colorFL);
    fields::copy(r.refractionShade, math::scale(math::mul(filter, seen), r.transparency));
  }

  Vec3 out = math::scale(colour, r.luminous * opacity);
  out = math::add(out, math::fromArray(r.diffuseShade));
  out = math::add(out, math::fromArray(r.specularShade));
  out = math::add(out, math::fromArray(r.reflectionShade));
  out = math::add(out, math::fromArray(r.refractionShade));
  return math::mix(out, math::fromArray(r.replacement_color), clamp01(r.replacement_percentage));
}

}  // namespace

double specularExponent(double glossiness) {
  return std::exp2(2.0 + 10.0 * clamp01(glossiness));
}

scene::Vec3 applyLightingModel(ShaderRecord &record, unsigned int supplied,
                               const LightSet &lights) {
  return record.visit([&](auto &r) { return shade(r, supplied, lights); });
}

}  // namespace host::shading

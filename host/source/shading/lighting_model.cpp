#include "host/shading/lighting_model.h"

#include <algorithm>
#include <cmath>

#include <lwsdk/shading.h>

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
struct Frame {
  Vec3 point, normal, view;
};

template <class R>
Frame frameOf(const R &r) {
  Frame f;
  f.point = math::fromArray(r.wPos);
  f.normal = math::normalize(math::fromArray(r.wNorm));
  f.view = math::normalize(math::sub(math::fromArray(r.raySource), f.point));
  if (math::length(f.view) == 0.0) f.view = f.normal;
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

template <class R>
Vec3 traced(const R &r, const Frame &f, const Vec3 &direction) {
  if (!r.rayTrace) return kBlack;
  double from[3], towards[3], colour[3] = {0, 0, 0};
  math::toArray(f.point, from);
  math::toArray(direction, towards);
  r.rayTrace(from, towards, colour);
  return math::fromArray(colour);
}

Vec3 mirrored(const Frame &f) {
  return math::sub(math::scale(f.normal, 2.0 * math::dot(f.normal, f.view)), f.view);
}

// Entering the surface from the viewer's side with index `eta`; a ray that
// cannot leave (total internal reflection) is mirrored instead.
Vec3 refracted(const Frame &f, double eta) {
  const double ratio = eta > 0.0 ? 1.0 / eta : 1.0;
  const double cosIn = math::dot(f.normal, f.view);
  const double k = 1.0 - ratio * ratio * (1.0 - cosIn * cosIn);
  if (k < 0.0) return mirrored(f);
  return math::add(math::scale(math::neg(f.view), ratio),
                   math::scale(f.normal, ratio * cosIn - std::sqrt(k)));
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
    const Vec3 seen = r.mirror != 0.0 ? traced(r, f, mirrored(f)) : kBlack;
    fields::copy(r.reflectionShade, math::scale(seen, r.mirror));
  }
  if (!(supplied & LWSHF_REFRACTIONSHADE)) {
    const Vec3 seen = r.transparency != 0.0 ? traced(r, f, refracted(f, r.eta)) : kBlack;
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

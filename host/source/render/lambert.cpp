/*
 * Shades ray hits with Lambert's cosine law on top of a fixed ambient term. Each light adds its
 * colour times the cosine between the shading normal and the direction to it, but only when a
 * shadow ray reaches it. The surface's colour, luminosity and diffuse channels then turn that
 * light into the result.
 */
#include "host/render/lambert.h"

#include <algorithm>
#include <cmath>

#include "host/scene/surface.h"

namespace host::render {
namespace {

const scene::SurfaceChannels kDefaultChannels;

// How far a shadow ray starts off the surface: enough to clear the rounding
// of the hit point, which grows with the coordinates' size.
float offsetFor(Vec3 point) {
  // Example: a point at (250, -3, 10) starts its shadow ray 0.025 off the surface, and near the
  // origin the floor of 1 keeps the offset at 1e-4.
  const float size = std::max({std::fabs(point.x), std::fabs(point.y), std::fabs(point.z), 1.0f});
  return 1e-4f * size;
}

}  // namespace

LambertShading::LambertShading(const RenderScene &scene, Colour ambient)
    : scene_(scene), ambient_(ambient) {}

Colour LambertShading::shade(const Hit &hit, const Ray &ray, int) {
  const SurfacePoint point = scene_.geometry.surfacePoint(hit, ray);
  const scene::SurfaceChannels &channels =
      point.surface ? point.surface->channels : kDefaultChannels;
  // Both normals are turned to the side the ray came from, so the back of a face shades like its
  // front.
  const Vec3 facing = point.backFacing ? -point.geometricNormal : point.geometricNormal;
  Vec3 normal = point.backFacing ? -point.normal : point.normal;
  // A smoothed normal may lean past the face at grazing angles.
  if (dot(normal, facing) < 0.0f) normal = facing;
  Colour light = ambient_;
  for (const Light &source : scene_.lights) {
    const Incoming in = illuminate(source, point.position);
    const float cosine = dot(normal, in.towardsLight);
    if (cosine <= 0.0f || dot(facing, in.towardsLight) <= 0.0f) continue;
    if (in.colour == Colour{}) continue;
    if (!visible(point.position, facing, in)) continue;
    light += in.colour * cosine;
  }
  const Colour colour{float(channels.color[0]), float(channels.color[1]), float(channels.color[2])};
  const float luminosity = float(channels.luminosity), diffuse = float(channels.diffuse);
  // Example: colour (1, 0.5, 0), luminosity 0, diffuse 1, ambient 0.1 and one light of 1 at cosine
  // 0.5 give (0.6, 0.3, 0).
  return colour * (Colour{luminosity, luminosity, luminosity} + light * diffuse);
}

bool LambertShading::visible(Vec3 point, Vec3 facing, const Incoming &light) const {
  const float offset = offsetFor(point);
  Ray shadow;
  shadow.origin = point + facing * offset;
  shadow.direction = light.towardsLight;
  // For a finite light the end is pulled in by the same offset, and a light closer than the offset
  // counts as hidden.
  shadow.tMax = std::isinf(light.distance) ? light.distance : light.distance - offset;
  return shadow.tMax > 0.0f && !scene_.bvh.anyHit(shadow);
}

}  // namespace host::render

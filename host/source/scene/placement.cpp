/*
 * Computes where an item sits in world space from heading, pitch and bank in degrees and the chain
 * of parent transforms. worldPosition() walks up from the item, taking the position into each
 * parent's frame by that parent's scale, then rotation, then translation; the item's own rotation
 * and scale do not move it.
 */
#include "host/scene/placement.h"

#include <cmath>

namespace host::scene {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

}  // namespace

Vec3 rotate(const Vec3 &hpb, const Vec3 &v) {
  const double h = hpb[0] * kRadiansPerDegree, p = hpb[1] * kRadiansPerDegree,
               b = hpb[2] * kRadiansPerDegree;
  // Bank about Z.
  const double x1 = v[0] * std::cos(b) - v[1] * std::sin(b);
  const double y1 = v[0] * std::sin(b) + v[1] * std::cos(b);
  const double z1 = v[2];
  // Pitch about X.
  const double y2 = y1 * std::cos(p) - z1 * std::sin(p);
  const double z2 = y1 * std::sin(p) + z1 * std::cos(p);
  // Heading about Y.
  const double x3 = x1 * std::cos(h) + z2 * std::sin(h);
  const double z3 = -x1 * std::sin(h) + z2 * std::cos(h);
  // For example, heading 90 with no pitch or bank turns (1, 0, 0) into about (0, 0, -1).
  return {x3, y2, z3};
}

Vec3 worldPosition(const Scene &scene, const Item &item) {
  Vec3 position = item.transform.position;
  // The hierarchy has no cycles (Scene refuses them), so this ends.
  for (const Item *parent = scene.item(item.parent); parent; parent = scene.item(parent->parent)) {
    const Transform &t = parent->transform;
    const Vec3 scaled{position[0] * t.scale[0], position[1] * t.scale[1], position[2] * t.scale[2]};
    const Vec3 turned = rotate(t.rotation, scaled);
    // A parent at (0, 5, 0) with scale 2 and no rotation puts a child at (1, 0, 0) at (2, 5, 0).
    position = {turned[0] + t.position[0], turned[1] + t.position[1], turned[2] + t.position[2]};
  }
  return position;
}

}  // namespace host::scene

// One shading sample as the renderer found it: where a ray met a surface,
// before any shading. The host turns it into the shader access record of the
// version it plays.
#ifndef HOST_SHADING_SAMPLE_H
#define HOST_SHADING_SAMPLE_H

#include <array>

#include <lwsdk/types.h>

#include "host/scene/surface.h"
#include "host/scene/vec.h"

namespace host::shading {

// A 3 x 3 matrix, rows first, as the records keep their transforms.
using Matrix3 = std::array<double, 9>;
inline constexpr Matrix3 kIdentity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Everything here is in world space unless its name says otherwise.
// Directions need not be unit length: the host normalises what it uses.
struct Sample {
  // The surface that was hit; null shades with the default channels and
  // nothing attached (geometry that has no surface of the scene).
  const scene::Surface *surface = nullptr;
  LWItemID object = LWITEM_NULL;  // the object item
  int polygon = 0;                // index in the object's mesh (polNum)
  void *polygonId = nullptr;      // the host's polygon handle, passed through

  scene::Vec3 position{0, 0, 0};         // wPos
  scene::Vec3 objectPosition{0, 0, 0};   // oPos
  scene::Vec3 geometricNormal{0, 1, 0};  // gNorm: the polygon's own
  scene::Vec3 normal{0, 1, 0};           // wNorm: smoothed; also wNorm0 (no bump)

  // Where the ray that found the point started, and how far it went.
  scene::Vec3 raySource{0, 0, 0};
  double rayLength = 0.0;
  double spotSize = 0.0;  // the sample's footprint on the surface

  // The pixel and the position inside it (0 to 1).
  int x = 0, y = 0;
  double subX = 0.5, subY = 0.5;

  Matrix3 objectTransform = kIdentity3;  // oXfrm: object to world, linear part
  Matrix3 worldTransform = kIdentity3;   // wXfrm: world to object, linear part

  // The corners of the polygon around the point and their weights (up to
  // four; unused corners LWITEM_NULL with weight 0).
  std::array<LWItemID, 4> vertices{};
  std::array<double, 4> weights{};
  std::array<scene::Vec3, 4> vertexPositions{};

  int renderFlags = 0;
  int bounces = 0;                // 0 for a camera ray
  double weight = 1.0;            // the sample's share in its pixel's colour
  LWItemID source = LWITEM_NULL;  // the item the ray came from
  int thread = 0;                 // the render thread shading it
};

}  // namespace host::shading

#endif

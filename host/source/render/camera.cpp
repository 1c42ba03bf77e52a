/*
 * Builds the viewpoint that turns pixel positions into primary rays. A Camera holds an eye
 * position, three axis vectors and a zoom. It is built from explicit axes, from hpb angles that
 * scene::rotate applies to the three unit axes, or from a scene camera item. For an item, the
 * world transform gives the eye, and the optional aim point, when present, decides the angles.
 * primaryRay then mixes the axes for each pixel.
 */
#include "host/render/camera.h"

#include <cmath>
#include <stdexcept>

#include "host/render/world_transform.h"
#include "host/scene/placement.h"

namespace host::render {
namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

Vec3 toVec3(const scene::Vec3 &v) {
  return {float(v[0]), float(v[1]), float(v[2])};
}

void checkZoom(double zoom) {
  // `!(zoom > 0.0)` rejects zero, negatives and NaN, and isfinite rejects infinity.
  if (!(zoom > 0.0) || !std::isfinite(zoom)) {
    throw std::invalid_argument("the camera's zoom must be a positive number");
  }
}

}  // namespace

Camera::Camera(Vec3 position, Vec3 right, Vec3 up, Vec3 forward, double zoom)
    : position_(position), right_(right), up_(up), forward_(forward), zoom_(zoom) {
  checkZoom(zoom);
}

Camera::Camera(Vec3 position, const scene::Vec3 &hpb, double zoom)
    : Camera(position, toVec3(scene::rotate(hpb, {1, 0, 0})), toVec3(scene::rotate(hpb, {0, 1, 0})),
             toVec3(scene::rotate(hpb, {0, 0, 1})), zoom) {}

Camera Camera::fromItem(const scene::Scene &scene, const scene::Item &item) {
  if (item.type != scene::ItemType::Camera) {
    throw std::invalid_argument("\"" + item.name + "\" is not a camera");
  }
  const Affine world = worldTransform(scene, item);
  const Vec3 eye = toVec3(world.translation);
  if (item.camera.aim) {
    const scene::Vec3 &aim = *item.camera.aim;
    const double dx = aim[0] - world.translation[0], dy = aim[1] - world.translation[1],
                 dz = aim[2] - world.translation[2];
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // An aim point on the eye itself gives no direction, so it falls through to the transform's
    // own axes.
    if (distance > 0.0) {
      // A positive heading turns +Z towards +X, a positive pitch towards -Y.
      const double heading = std::atan2(dx, dz) * kDegreesPerRadian;
      // Example: with the eye at the origin, aim (0, 0, 5) gives heading 0 and pitch 0, and aim
      // (5, 0, 5) gives heading 45 and pitch 0.
      const double pitch = std::asin(-dy / distance) * kDegreesPerRadian;
      return Camera(eye, {heading, pitch, item.transform.rotation[2]}, item.camera.zoom);
    }
  }
  // Scaled or sheared parents leave the axes neither unit nor square:
  // forward leads, up is made square to it.
  const Vec3 forward = normalize(toVec3(world.vector({0, 0, 1})));
  const Vec3 right = normalize(cross(toVec3(world.vector({0, 1, 0})), forward));
  // Up is rebuilt from forward and right, so the three axes come out unit length and square to
  // each other.
  return Camera(eye, right, cross(forward, right), forward, item.camera.zoom);
}

Ray Camera::primaryRay(float x, float y, int width, int height) const {
  // across runs from -1 at x = 0 to +1 at x = width, and down runs from +1 at the top to -1 at the
  // bottom, scaled by height/width. Example: at 200x100 with x = 150 and y = 25, across is 0.5 and
  // down is 0.25.
  const float across = 2.0f * x / float(width) - 1.0f;
  const float down = (1.0f - 2.0f * y / float(height)) * (float(height) / float(width));
  Ray ray;
  ray.origin = position_;
  ray.direction = normalize(forward_ * float(zoom_) + right_ * across + up_ * down);
  return ray;
}

}  // namespace host::render

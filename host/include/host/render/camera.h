// The perspective camera that makes primary rays.
#ifndef HOST_RENDER_CAMERA_H
#define HOST_RENDER_CAMERA_H

#include "host/render/ray.h"
#include "host/render/vec3.h"
#include "host/scene/item.h"
#include "host/scene/scene.h"

namespace host::render {

// A pinhole camera with the application's axes: it looks along its +Z,
// +X is to the right of the image and +Y up. The image plane lies at the
// zoom factor's distance in front of the eye and spans -1..1 across, so the
// horizontal field of view is 2 atan(1 / zoom) (as scene::Camera gives it);
// pixels are square, so the plane spans -h/w..h/w from bottom to top.
class Camera {
 public:
  // At the origin looking along +Z, zoom 3.2 (the scene's default camera).
  Camera() = default;
  // Turned by heading, pitch and bank in degrees (scene::rotate), at
  // `position`. Throws std::invalid_argument for a zoom that is not a
  // positive finite number.
  Camera(Vec3 position, const scene::Vec3 &headingPitchBank, double zoom);

  // The scene's camera item as placed in the world (worldTransform). With an
  // aim point the camera's heading and pitch turn it to look at that point,
  // keeping the item's own bank; a camera standing on its aim point looks
  // along its placement. Throws std::invalid_argument when `item` is not a
  // camera or its zoom is unusable.
  static Camera fromItem(const scene::Scene &scene, const scene::Item &item);

  // The ray through image point (x, y), in pixels from the image's top-left
  // corner: pixel (i, j) covers x in [i, i + 1), y in [j, j + 1), its centre
  // is (i + 0.5, j + 0.5). The direction has unit length; the ray starts at
  // the eye.
  Ray primaryRay(float x, float y, int width, int height) const;

  Vec3 position() const { return position_; }
  Vec3 right() const { return right_; }
  Vec3 up() const { return up_; }
  Vec3 forward() const { return forward_; }
  double zoom() const { return zoom_; }

 private:
  Camera(Vec3 position, Vec3 right, Vec3 up, Vec3 forward, double zoom);

  Vec3 position_;
  Vec3 right_{1.0f, 0.0f, 0.0f};
  Vec3 up_{0.0f, 1.0f, 0.0f};
  Vec3 forward_{0.0f, 0.0f, 1.0f};
  double zoom_ = 3.2;
};

}  // namespace host::render

#endif

// What makes a camera item a camera: where it looks and how wide it sees.
#ifndef HOST_SCENE_CAMERA_H
#define HOST_SCENE_CAMERA_H

#include <optional>

#include "host/scene/vec.h"

namespace host::scene {

// A camera looks along its item's +Z axis, or at `aim` when that is set.
// The zoom factor is the application's way of giving the field of view: the
// horizontal field of view is 2 atan(1 / zoom).
struct Camera {
  double zoom = 3.2;
  std::optional<Vec3> aim;  // a point in world space

  // In degrees.
  double horizontalFieldOfView() const;
  // The zoom that gives `degrees` (0 < degrees < 180) of horizontal view.
  static double zoomForFieldOfView(double degrees);

  bool operator==(const Camera &other) const;
};

}  // namespace host::scene

#endif

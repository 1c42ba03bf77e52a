/*
 * Converts between a camera's zoom and its horizontal field of view in degrees. The zoom is 1/tan
 * of half the angle, so 90 degrees is zoom 1.
 */
#include "host/scene/camera.h"

#include <cmath>

namespace host::scene {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

double Camera::horizontalFieldOfView() const {
  return 2.0 * std::atan(1.0 / zoom) * 180.0 / kPi;
}

double Camera::zoomForFieldOfView(double degrees) {
  return 1.0 / std::tan(degrees * kPi / 360.0);
}

bool Camera::operator==(const Camera &other) const {
  return zoom == other.zoom && aim == other.aim;
}

}  // namespace host::scene

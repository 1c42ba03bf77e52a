/*
 * Names item types for display and compares transforms by position, rotation and scale. A type
 * value outside the enum prints "?".
 */
#include "host/scene/item.h"

namespace host::scene {

const char *toString(ItemType type) {
  switch (type) {
    case ItemType::Object:
      return "Object";
    case ItemType::Light:
      return "Light";
    case ItemType::Camera:
      return "Camera";
  }
  return "?";
}

bool Transform::operator==(const Transform &other) const {
  return position == other.position && rotation == other.rotation && scale == other.scale;
}

}  // namespace host::scene

// A scene item: an object (or null), a light or a camera, with its place in
// the hierarchy, its comment lines and the servers attached to it.
#ifndef HOST_SCENE_ITEM_H
#define HOST_SCENE_ITEM_H

#include <string>
#include <vector>

#include <lwsdk/item.h>

#include "host/scene/camera.h"
#include "host/scene/light.h"
#include "host/scene/server_slot.h"
#include "host/scene/vec.h"

namespace host::scene {

// Numbered as LWI_*. A null is an Object without an object file.
enum class ItemType { Object = LWI_OBJECT, Light = LWI_LIGHT, Camera = LWI_CAMERA };

// "Object", "Light", "Camera".
const char *toString(ItemType type);

// Placement relative to the parent. Rotation is heading, pitch and bank in
// degrees (kept in the unit scene files use, so that saving loses nothing).
struct Transform {
  Vec3 position{0.0, 0.0, 0.0};
  Vec3 rotation{0.0, 0.0, 0.0};
  Vec3 scale{1.0, 1.0, 1.0};

  bool operator==(const Transform &other) const;
};

struct Item {
  // What owns memory comes first and together: taking a scene of many items
  // down then reads a few cache lines of each, not every one.
  std::string name;
  // The item's comment lines, read by plug-ins as tags numbered from 1.
  std::vector<std::string> comments;
  // Objects: the file the mesh comes from (an ObjectFile of the scene); empty
  // for a null.
  std::string objectFile;
  // Objects loaded from a file: the file name, made unique among the scene's
  // objects by " (n)" for the n-th load of one file. Set by the scene.
  std::string referenceName;
  std::vector<ServerSlot> servers;
  LWItemID id = LWITEM_NULL;  // the scene hands it out and may renumber it
  ItemType type = ItemType::Object;
  LWItemID parent = LWITEM_NULL;
  Transform transform;
  Light light;    // lights only
  Camera camera;  // cameras only

  bool isNull() const { return type == ItemType::Object && objectFile.empty(); }
};

}  // namespace host::scene

#endif

// Where items are in the world: rotations by heading, pitch and bank, and
// positions through the hierarchy.
#ifndef HOST_SCENE_PLACEMENT_H
#define HOST_SCENE_PLACEMENT_H

#include "host/scene/scene.h"
#include "host/scene/vec.h"

namespace host::scene {

// Rotates `v` by heading, pitch and bank in degrees: bank about +Z first,
// then pitch about +X, then heading about +Y. A positive heading turns +Z
// towards +X; a positive pitch turns +Z towards -Y.
Vec3 rotate(const Vec3 &headingPitchBank, const Vec3 &v);

// The item's position in world space: its position, then for every parent
// up the hierarchy scaled, rotated and moved by that parent's transform.
Vec3 worldPosition(const Scene &scene, const Item &item);

}  // namespace host::scene

#endif

// Where an item's own coordinates land in the world: its placement composed
// with every parent's.
#ifndef HOST_RENDER_WORLD_TRANSFORM_H
#define HOST_RENDER_WORLD_TRANSFORM_H

#include <array>

#include "host/scene/item.h"
#include "host/scene/scene.h"
#include "host/scene/vec.h"

namespace host::render {

// x -> linear x + translation, in double precision: composing a deep
// hierarchy in single precision would move far-away geometry visibly.
struct Affine {
  std::array<scene::Vec3, 3> rows{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  scene::Vec3 translation{0, 0, 0};

  scene::Vec3 point(const scene::Vec3 &p) const;
  // The linear part only: for directions and offsets.
  scene::Vec3 vector(const scene::Vec3 &v) const;
  // First this map, then `outer`.
  Affine then(const Affine &outer) const;
};

// The item's own placement relative to its parent: scale, then rotation by
// heading, pitch and bank (scene::rotate), then the move to its position.
Affine localTransform(const scene::Transform &transform);

// The item's placement in the world: its own, then each parent's up the
// hierarchy. Agrees with scene::worldPosition for the item's origin.
Affine worldTransform(const scene::Scene &scene, const scene::Item &item);

}  // namespace host::render

#endif

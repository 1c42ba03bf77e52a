/*
 * Builds world-space affine transforms for scene items. Each item's scale and rotation form a 3x3
 * matrix, and its position is the translation. worldTransform applies the item's own transform
 * first and then each parent's, walking up the hierarchy.
 */
#include "host/render/world_transform.h"

#include "host/scene/placement.h"

namespace host::render {

scene::Vec3 Affine::vector(const scene::Vec3 &v) const {
  scene::Vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = rows[i][0] * v[0] + rows[i][1] * v[1] + rows[i][2] * v[2];
  return out;
}

scene::Vec3 Affine::point(const scene::Vec3 &p) const {
  const scene::Vec3 v = vector(p);
  return {v[0] + translation[0], v[1] + translation[1], v[2] + translation[2]};
}

// Returns the transform that applies this one first and outer second. The matrix is outer times
// this, and the translation is this translation moved by outer.
Affine Affine::then(const Affine &outer) const {
  Affine composed;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      composed.rows[i][j] = outer.rows[i][0] * rows[0][j] + outer.rows[i][1] * rows[1][j] +
                            outer.rows[i][2] * rows[2][j];
    }
  }
  composed.translation = outer.point(translation);
  return composed;
}

Affine localTransform(const scene::Transform &transform) {
  Affine local;
  // Column j of the rotation is the rotated axis j, scaled by the item's
  // scale along that axis.
  for (int j = 0; j < 3; ++j) {
    scene::Vec3 axis{0, 0, 0};
    axis[j] = transform.scale[j];
    const scene::Vec3 column = scene::rotate(transform.rotation, axis);
    for (int i = 0; i < 3; ++i) local.rows[i][j] = column[i];
  }
  local.translation = transform.position;
  return local;
}

Affine worldTransform(const scene::Scene &scene, const scene::Item &item) {
  Affine world = localTransform(item.transform);
  // The scene refuses cycles in the hierarchy, so this ends.
  for (const scene::Item *parent = scene.item(item.parent); parent;
       parent = scene.item(parent->parent)) {
    // Parent transforms are composed outward, so a point in object space ends up in world space.
    world = world.then(localTransform(parent->transform));
  }
  return world;
}

}  // namespace host::render

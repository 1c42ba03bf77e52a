/*
 * Builds a render view of a scene by resolving the camera, turning object meshes into triangle
 * geometry, building a Bvh over that geometry and collecting the lights.
 */
#include "host/render/render_scene.h"

#include <stdexcept>
#include <string>

#include "host/render/scene_geometry.h"

namespace host::render {
namespace {

const scene::Item &findCamera(const scene::Scene &scene, LWItemID id) {
  // LWITEM_NULL means no camera was chosen, so the scene's first camera is used. A scene without
  // any camera throws.
  if (id == LWITEM_NULL) id = scene.firstItem(scene::ItemType::Camera);
  if (id == LWITEM_NULL) throw std::invalid_argument("the scene has no camera to render with");
  const scene::Item *item = scene.item(id);
  if (!item || item->type != scene::ItemType::Camera) {
    throw std::invalid_argument("item " + std::to_string(id) + " is not a camera of the scene");
  }
  return *item;
}

}  // namespace

RenderScene buildRenderScene(const scene::Scene &scene, LWItemID camera) {
  RenderScene view;
  view.camera = Camera::fromItem(scene, findCamera(scene, camera));
  view.geometry = buildGeometry(scene);
  // The Bvh is built from view.geometry, so the geometry must already be filled.
  view.bvh = Bvh(view.geometry);
  view.lights = collectLights(scene);
  return view;
}

}  // namespace host::render

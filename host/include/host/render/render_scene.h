// Everything a frame is rendered from: the triangles and their tree, the
// lights and the camera, taken from the scene model once.
#ifndef HOST_RENDER_RENDER_SCENE_H
#define HOST_RENDER_RENDER_SCENE_H

#include <vector>

#include <lwsdk/types.h>

#include "host/render/bvh.h"
#include "host/render/camera.h"
#include "host/render/geometry.h"
#include "host/render/light.h"
#include "host/scene/scene.h"

namespace host::render {

// Read-only while frames render: any number of render threads share it.
// Tests and benchmarks fill one by hand; buildRenderScene takes it from a
// scene.
struct RenderScene {
  Geometry geometry;
  Bvh bvh;  // over `geometry`; rebuild it after changing the geometry
  std::vector<Light> lights;
  Camera camera;
};

// The scene's objects (buildGeometry), their tree, its lights
// (collectLights) and the camera item `camera` (LWITEM_NULL: the first
// camera in scene order). Throws std::invalid_argument when that camera does
// not exist (or the scene has none) or is unusable (Camera::fromItem). The
// result points into the scene's surfaces: the scene must outlive it.
RenderScene buildRenderScene(const scene::Scene &scene, LWItemID camera = LWITEM_NULL);

}  // namespace host::render

#endif

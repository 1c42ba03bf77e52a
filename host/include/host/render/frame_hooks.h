// The seam between the renderer's core and whatever decides the colour of
// a sample.
//
// The core (FrameRenderer) owns the image, the camera, the tiles and the
// threads, and casts the primary rays; everything about a render that the
// application's plug-ins see goes through one FrameHooks object:
//
//   beforeRender   once, main thread     -> masters' render-start event
//   beforeFrame    per frame, main       -> init and new-time of every
//                                           shader and node instance
//   shade          per sample that hits, -> surface values, the surface's
//                  render threads           node graph, attached shaders in
//                                           order, the host's lighting,
//                                           replacement colour last
//   afterFrame     per frame, main       -> cleanup
//   afterRender    once, main            -> render-finish event
//
// LambertShading (lambert.h) is the module-free implementation: it shades
// every surface with its own colour under the scene's lights.
#ifndef HOST_RENDER_FRAME_HOOKS_H
#define HOST_RENDER_FRAME_HOOKS_H

#include "host/render/colour.h"
#include "host/render/hit.h"
#include "host/render/ray.h"

namespace host::render {

// The frame the hooks are called for.
struct FrameInfo {
  int frame = 0;
  double time = 0.0;  // seconds
  int width = 0;
  int height = 0;
  int samplesPerPixel = 1;
  // Render threads of this frame: shade() sees thread numbers 0 to
  // threads - 1, so per-thread scratch space can be sized in beforeFrame.
  int threads = 1;
};

// Every hook but shade() runs on the thread that called the FrameRenderer,
// never while render threads shade. A hook reports failure by throwing; the
// render stops and the exception reaches the FrameRenderer's caller, after
// the matching "after" hooks of every "before" hook that returned.
class FrameHooks {
 public:
  virtual ~FrameHooks() = default;

  // Before the first frame of a render (FrameRenderer::renderSequence).
  virtual void beforeRender() {}
  // Before the frame's first sample is shaded.
  virtual void beforeFrame(const FrameInfo &frame) {}

  // The colour a camera ray sees where it met the geometry: `hit` is a found
  // hit of `ray` (resolve it with Geometry::surfacePoint). Called for every
  // sample that hits, on `thread` (0 to FrameInfo::threads - 1), on many
  // threads at once: it must not change shared state without its own
  // synchronisation, and should neither allocate nor lock (it is the
  // renderer's innermost loop). Samples that miss get the background
  // colour without a call.
  virtual Colour shade(const Hit &hit, const Ray &ray, int thread) = 0;

  // After the frame's last sample, also when shading failed.
  virtual void afterFrame(const FrameInfo &frame) {}
  // After the last frame of a render, also when a frame failed.
  virtual void afterRender() {}
};

}  // namespace host::render

#endif

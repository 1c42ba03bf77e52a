// The order in which a render reaches the scene's plug-ins, driven by the
// renderer: render start, then per frame init, new time, the samples and
// cleanup, then render finish.
#ifndef HOST_SHADING_RENDER_SEQUENCE_H
#define HOST_SHADING_RENDER_SEQUENCE_H

#include <memory>
#include <stdexcept>
#include <string>

#include <lwsdk/handler.h>

#include "host/scene/scene.h"
#include "host/shading/frame_shading.h"
#include "host/shading/occlusion.h"
#include "host/shading/record_layout.h"
#include "host/shading/scene_instances.h"

namespace host::shading {

// A plug-in refused a frame: its init or new-time returned an error text.
// The message names the plug-in and quotes the text.
class ShadingError : public std::runtime_error {
 public:
  explicit ShadingError(const std::string &what) : std::runtime_error(what) {}
};

// Every call but shade() on the main thread, in the order
//   beginRender (beginFrame shade... endFrame)... endRender.
// The scene must not change from beginFrame to endFrame. The scene, the
// occlusion and the instances must outlive the sequence.
class RenderSequence {
 public:
  // `layout` is the record layout of the host version played, which also
  // decides the shaders' activation version.
  RenderSequence(scene::Scene &scene, RecordLayout layout,
                 const Occlusion &occlusion = Occlusion::none(),
                 SceneInstances &instances = SceneInstances::instance());
  // Ends a frame still open (endFrame), without the render-finish event.
  ~RenderSequence();
  RenderSequence(const RenderSequence &) = delete;
  RenderSequence &operator=(const RenderSequence &) = delete;

  // Makes the scene's instances (SceneInstances::instantiate; each problem
  // goes to the host's message log as a warning, and the render goes on
  // without that plug-in), then sends the render-start event
  // (LWEVNT_RENDER_START) to every enabled master that asks for events
  // (LWMASTF_RECEIVE_NOTIFICATIONS), in scene order.
  void beginRender();

  // Takes the frame's shading from the scene (FrameShading), then calls
  // init(mode) on every shader and enabled surface graph, reads the shaders'
  // flags, and calls newTime(frame, time) on each. When one returns an error
  // the ones already initialised are cleaned up and ShadingError is thrown;
  // there is then no frame.
  void beginFrame(LWFrame frame, LWTime time, int mode = LWINIT_RENDER);

  // The frame begun last; null outside beginFrame ... endFrame.
  const FrameShading *frame() const { return frame_.get(); }

  // One sample of the current frame (FrameShading::shade); render threads.
  // Only between beginFrame and endFrame.
  scene::Vec3 shade(const Sample &sample) const { return frame_->shade(sample); }

  // Calls cleanup on every shader and graph the frame initialised, and ends
  // the frame. Nothing outside a frame.
  void endFrame();

  // Sends the render-finish event (LWEVNT_RENDER_DONE) as beginRender sent
  // the start. Ends a frame still open first.
  void endRender();

 private:
  void notifyMasters(int event);
  void initFrame(int mode);
  // The first error text of a new-time call, "" when none.
  std::string newTime(LWFrame frame, LWTime time);
  void cleanup(std::size_t shaders, std::size_t editors);

  scene::Scene &scene_;
  RecordLayout layout_;
  const Occlusion &occlusion_;
  SceneInstances &instances_;
  std::unique_ptr<FrameShading> frame_;
};

}  // namespace host::shading

#endif

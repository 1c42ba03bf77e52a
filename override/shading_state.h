#ifndef TESSALINE_OVERRIDE_SHADING_STATE_H
#define TESSALINE_OVERRIDE_SHADING_STATE_H

// The shading state shared by every server of the module.

#include <memory>

#include <lwsdk/io.h>

#include "lighting/global_light_group.h"
#include "override/global_graph.h"

namespace tessaline {

// What exists once per running host: the global graph, the global light
// group and whether an enabled master is in the scene. Reached only through the service table.
// Changed on the main thread while no render runs; read by render threads.
class GlobalShadingState {
 public:
  // Defined here, so that the per-sample path of a switched-off override
  // tests the flag in place: a call would cost more than the test.
  static GlobalShadingState &instance() {
    static GlobalShadingState state;
    return state;
  }

  void acquire();
  void release();
  void reset();
  // Finds out whether an enabled master is in the scene, then initialises
  // the graph for a render.
  LWError init(int mode);
  void cleanup();
  LWError newTime(LWFrame frame, LWTime time);
  short getState() const;
  void setState(short state);
  void openEditor();
  LWError loadGraph(const LWLoadState *state);
  LWError saveGraph(const LWSaveState *state);

  const GlobalGraph *graph() const { return graph_.get(); }
  GlobalLightGroup *lightGroup() const { return lightGroup_.get(); }
  bool masterOff() const { return masterOff_; }
  unsigned int users() const { return users_; }
  // Whether samples are to be overridden at all.
  bool active() const { return graph_ && !masterOff_ && getState() != 0; }
  // active() as the frame began, when the graph's connections were read:
  // what a sample asks, without a call to the host. Static, so that it is
  // read without the test whether instance() has made the state yet.
  static bool activeThisFrame() { return activeThisFrame_; }

 private:
  void scanForMaster();
  // Reads what samples of the frame about to begin rely on.
  void prepareFrame();

  std::unique_ptr<GlobalGraph> graph_;
  std::unique_ptr<GlobalLightGroup> lightGroup_;
  unsigned int users_ = 0;
  bool masterOff_ = true;
  // Of the one state there is (instance()).
  static inline bool activeThisFrame_ = false;
  // Shader instances whose init has not been cleaned up yet.
  unsigned int initialized_ = 0;
  // The graph has read the scene at this time since the last init.
  bool prepared_ = false;
  LWFrame preparedFrame_ = 0;
  LWTime preparedTime_ = 0.0;
};

}  // namespace tessaline

#endif

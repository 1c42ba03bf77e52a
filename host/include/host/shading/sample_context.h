// What the callbacks of a shading record answer from. The record's light
// queries and ray functions are plain C functions without a context
// argument, so the sample being shaded lends them its lights and its world
// through the calling thread.
#ifndef HOST_SHADING_SAMPLE_CONTEXT_H
#define HOST_SHADING_SAMPLE_CONTEXT_H

#include <lwsdk/shading.h>

#include "host/shading/lights.h"
#include "host/shading/occlusion.h"

namespace host::shading {

struct SampleContext {
  const LightSet *lights = nullptr;
  const Occlusion *occlusion = nullptr;
  // The sample being shaded: its bounce (0 for a camera ray's; a ray it
  // traces finds a sample of bounces + 1) and its render thread.
  int bounces = 0;
  int thread = 0;
  double weight = 1.0;  // its share in its pixel's colour
  // The sample stands for a surface a shadow ray crosses (LWRT_SHADOW): it
  // is asked only how much light passes, so its light queries cast no rays.
  bool shadowRay = false;
};

// Makes `context` the calling thread's for its lifetime and restores the one
// before, so that a ray traced from inside a sample may shade another. The
// context must outlive the scope. Allocates nothing.
class SampleContextScope {
 public:
  explicit SampleContextScope(const SampleContext &context);
  ~SampleContextScope();
  SampleContextScope(const SampleContextScope &) = delete;
  SampleContextScope &operator=(const SampleContextScope &) = delete;

 private:
  const SampleContext *previous_;
};

// The calling thread's context; null outside every scope.
const SampleContext *currentSampleContext();

// The share of the calling sample's colour that the next ray it traces
// stands for (the mirror level of a reflection ray, divided among the rays
// of a blurred one), so that the tracer can leave out rays too faint to
// show. takeTracedRayShare() returns it and puts it back to 1, the share of
// a ray a plug-in traces itself.
void setTracedRayShare(double share);
double takeTracedRayShare();

// The host's four light queries, over the calling thread's context:
//   illuminate           the light arriving at the point, unshadowed;
//   illuminateShadowed   the same, filtered by what is in the way
//                        (Occlusion::transmission);
//   shadowFraction       0 unshadowed to 1 fully shadowed: 1 less the mean
//                        of the light's transmission over its components;
//   intensity            the light's intensity at the point after falloff
//                        (0 outside a spot's cone), unshadowed.
// Linear and area lights answer the sum over their samples and, for the
// direction, the way to their centre. In a shadow ray's sample nothing is
// cast: illuminateShadowed answers as illuminate and shadowFraction 0, as
// what passes through a surface does not depend on its lighting.
// An id that is no light of the context, or a call outside every context,
// gets the empty answer: 0 with a black colour, or 0.0. A light that does
// not reach the point returns 0, the direction toward it and black.
const LWLightQueries &hostLightQueries();

// The record's ray functions, answered by the context's Occlusion; outside
// every context they answer as an empty world (-1, black).
LWRayCastFunc *hostRayCast();
LWRayTraceFunc *hostRayTrace();

}  // namespace host::shading

#endif

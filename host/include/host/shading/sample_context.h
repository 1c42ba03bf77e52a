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

// The host's four light queries, over the calling thread's context:
//   illuminate           the light arriving at the point, unshadowed;
//   illuminateShadowed   the same, or nothing when something is in the way;
//   shadowFraction       1 when something is in the way, else 0;
//   intensity            the light's intensity at the point (0 outside a
//                        spot's cone), unshadowed.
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

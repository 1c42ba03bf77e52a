#include "host/shading/sample_context.h"

#include "vec_math.h"

namespace host::shading {
namespace {

thread_local const SampleContext *current = nullptr;

const Occlusion &occlusionOf(const SampleContext *context) {
  return context && context->occlusion ? *context->occlusion : Occlusion::none();
}

// The light of the calling thread's context; null for an unknown id or
// outside every context.
const SceneLight *lightOf(LWItemID id) {
  return current && current->lights ? current->lights->find(id) : nullptr;
}

bool shadowed(const LightArrival &in, const scene::Vec3 &point) {
  return occlusionOf(current).occluded(point, in.towardsLight, in.distance);
}

int answer(const LightArrival &in, bool blocked, double direction[3], double colour[3]) {
  const bool lit = in.reaches() && !blocked;
  if (direction) math::toArray(in.towardsLight, direction);
  if (colour) math::toArray(lit ? in.colour : scene::Vec3{0, 0, 0}, colour);
  return lit ? 1 : 0;
}

int emptyAnswer(double colour[3]) {
  if (colour) colour[0] = colour[1] = colour[2] = 0.0;
  return 0;
}

int illuminate(LWItemID id, const double position[3], double direction[3], double colour[3]) {
  const SceneLight *light = lightOf(id);
  if (!light || !position) return emptyAnswer(colour);
  return answer(arrival(*light, math::fromArray(position)), false, direction, colour);
}

int illuminateShadowed(LWItemID id, const double position[3], double direction[3],
                       double colour[3]) {
  const SceneLight *light = lightOf(id);
  if (!light || !position) return emptyAnswer(colour);
  const scene::Vec3 point = math::fromArray(position);
  const LightArrival in = arrival(*light, point);
  return answer(in, in.reaches() && shadowed(in, point), direction, colour);
}

double shadowFraction(LWItemID id, const double position[3]) {
  const SceneLight *light = lightOf(id);
  if (!light || !position) return 0.0;
  const scene::Vec3 point = math::fromArray(position);
  return shadowed(arrival(*light, point), point) ? 1.0 : 0.0;
}

double intensity(LWItemID id, const double position[3]) {
  const SceneLight *light = lightOf(id);
  if (!light || !position) return 0.0;
  return arrival(*light, math::fromArray(position)).strength;
}

double rayCast(const double position[3], const double direction[3]) {
  if (!position || !direction) return -1.0;
  return occlusionOf(current).cast(math::fromArray(position),
                                   math::normalize(math::fromArray(direction)));
}

double rayTrace(const double position[3], const double direction[3], double colour[3]) {
  scene::Vec3 seen{0, 0, 0};
  double distance = -1.0;
  if (position && direction) {
    distance = occlusionOf(current).trace(math::fromArray(position),
                                          math::normalize(math::fromArray(direction)), seen);
  }
  if (colour) math::toArray(seen, colour);
  return distance;
}

const LWLightQueries queries = {illuminate, illuminateShadowed, shadowFraction, intensity};

}  // namespace

const Occlusion &Occlusion::none() {
  static const Occlusion empty;
  return empty;
}

SampleContextScope::SampleContextScope(const SampleContext &context) : previous_(current) {
  current = &context;
}

SampleContextScope::~SampleContextScope() {
  current = previous_;
}

const SampleContext *currentSampleContext() {
  return current;
}

const LWLightQueries &hostLightQueries() {
  return queries;
}

LWRayCastFunc *hostRayCast() {
  return rayCast;
}

LWRayTraceFunc *hostRayTrace() {
  return rayTrace;
}

}  // namespace host::shading

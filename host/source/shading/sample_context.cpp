#include "host/shading/sample_context.h"

#include <algorithm>

#include "host/nodes/sample_values.h"
#include "vec_math.h"

namespace host::shading {
namespace {

thread_local const SampleContext *current = nullptr;
thread_local double tracedRayShare = 1.0;

const Occlusion &occlusionOf(const SampleContext *context) {
  return context && context->occlusion ? *context->occlusion : Occlusion::none();
}

// The light of the calling thread's context; null for an unknown id or
// outside every context.
const SceneLight *lightOf(LWItemID id) {
  return current && current->lights ? current->lights->find(id) : nullptr;
}

// The light arriving at the point over all the light's samples, each
// filtered by what lies between it and the point when `shadows`; writes
// the summed colour and returns the summed strength before filtering.
struct Arrived {
  scene::Vec3 towardsLight{0, 0, 1};
  scene::Vec3 colour{0, 0, 0};  // filtered
  double strength = 0.0;
  double passedStrength = 0.0;  // strength x the mean of the transmission
};

double mean(const scene::Vec3 &v) {
  return (v[0] + v[1] + v[2]) / 3.0;
}

// Whether the calling thread's sample may cast shadow rays.
bool castsShadows() {
  return current && !current->shadowRay;
}

Arrived gather(const SceneLight &light, const scene::Vec3 &point, bool shadows) {
  Arrived out;
  out.towardsLight = arrival(light, point).towardsLight;
  const Occlusion &world = occlusionOf(current);
  const int count = sampleCount(light);
  for (int i = 0; i < count; ++i) {
    const LightArrival in = sampleArrival(light, point, i);
    if (!in.reaches()) continue;
    const scene::Vec3 passed =
        shadows ? world.transmission(point, in.towardsLight, in.distance) : scene::Vec3{1, 1, 1};
    out.strength += in.strength;
    out.passedStrength += in.strength * mean(passed);
    out.colour = math::add(out.colour, math::mul(in.colour, passed));
  }
  return out;
}

int answer(const Arrived &in, double direction[3], double colour[3]) {
  const bool lit = in.colour[0] > 0.0 || in.colour[1] > 0.0 || in.colour[2] > 0.0;
  if (direction) math::toArray(in.towardsLight, direction);
  if (colour) math::toArray(lit ? in.colour : scene::Vec3{0, 0, 0}, colour);
  return lit ? 1 : 0;
}

int emptyAnswer(double colour[3]) {
  if (colour) colour[0] = colour[1] = colour[2] = 0.0;
  return 0;
}

int illuminate(LWItemID id, const double position[3], double direction[3], double colour[3]) {
  nodes::SampleValues::noteLightQuery();
  const SceneLight *light = lightOf(id);
  if (!light || !position) return emptyAnswer(colour);
  return answer(gather(*light, math::fromArray(position), false), direction, colour);
}

int illuminateShadowed(LWItemID id, const double position[3], double direction[3],
                       double colour[3]) {
  nodes::SampleValues::noteLightQuery();
  const SceneLight *light = lightOf(id);
  if (!light || !position) return emptyAnswer(colour);
  return answer(gather(*light, math::fromArray(position), castsShadows()), direction, colour);
}

// A coloured filter counts by the mean of what it lets through. Where the
// light does not reach (outside a spot's cone) the way to its centre
// decides, as for a light that did.
double shadowFraction(LWItemID id, const double position[3]) {
  nodes::SampleValues::noteLightQuery();
  const SceneLight *light = lightOf(id);
  if (!light || !position || !castsShadows()) return 0.0;
  const scene::Vec3 point = math::fromArray(position);
  const Arrived in = gather(*light, point, true);
  if (in.strength > 0.0) return std::clamp(1.0 - in.passedStrength / in.strength, 0.0, 1.0);
  const LightArrival centre = arrival(*light, point);
  return std::clamp(
      1.0 - mean(occlusionOf(current).transmission(point, centre.towardsLight, centre.distance)),
      0.0, 1.0);
}

double intensity(LWItemID id, const double position[3]) {
  nodes::SampleValues::noteLightQuery();
  const SceneLight *light = lightOf(id);
  if (!light || !position) return 0.0;
  return gather(*light, math::fromArray(position), false).strength;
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

void setTracedRayShare(double share) {
  tracedRayShare = share;
}

double takeTracedRayShare() {
  const double share = tracedRayShare;
  tracedRayShare = 1.0;
  return share;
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

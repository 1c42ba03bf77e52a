/*
 * Caches output values for one sample within a thread, so an output feeding several inputs is
 * computed once per shading record. Instances stack through a thread-local pointer, and each
 * restores the previous one when destroyed. A cached entry belongs to one record, identified by
 * its address and a byte snapshot that ignores the light queries. A new record empties the cache
 * and bumps a generation count. Values worked out under lights other than the host's are not kept,
 * and values that asked for light queries are reused only under the host's own lights.
 */
#include "host/nodes/sample_values.h"

#include <cstddef>
#include <cstring>

#include "host/nodes/sockets.h"

namespace host::nodes {
namespace {

thread_local SampleValues *currentValues = nullptr;

// Every layout starts with the layout number and the light queries.
constexpr std::size_t kLightsFrom = offsetof(struct st_LWNodalAccess, lights);
constexpr std::size_t kLightsTo = kLightsFrom + sizeof(LWLightQueries);

std::size_t recordBytes(int layout) {
  switch (layout) {
    case LWSHADING_LAYOUT_93:
      return sizeof(LWNodalAccess93);
    case LWSHADING_LAYOUT_95:
      return sizeof(LWNodalAccess95);
    case LWSHADING_LAYOUT_96:
      return sizeof(LWNodalAccess96);
    default:
      // An unknown layout has no size, and sameRecord then refuses to cache.
      return 0;
  }
}

// The record's bytes but its light queries.
bool sameBytes(const unsigned char *a, const unsigned char *b, std::size_t size) {
  // Compares everything before and after the light queries, so a record whose light functions
  // alone were swapped still counts as the same record.
  return std::memcmp(a, b, kLightsFrom) == 0 &&
         std::memcmp(a + kLightsTo, b + kLightsTo, size - kLightsTo) == 0;
}

}  // namespace

SampleValues::SampleValues(const LWLightQueries &hostLights)
    : hostLights_(hostLights), previous_(currentValues) {
  currentValues = this;
}

SampleValues::~SampleValues() {
  currentValues = previous_;
}

SampleValues *SampleValues::current() {
  return currentValues;
}

void SampleValues::noteLightQuery() {
  if (currentValues) currentValues->lightsAsked_ = true;
}

bool SampleValues::hostLights(const LWNodalAccess &access) const {
  const LWLightQueries &q = access.lights;
  return q.illuminate == hostLights_.illuminate &&
         q.illuminateShadowed == hostLights_.illuminateShadowed &&
         q.shadowFraction == hostLights_.shadowFraction && q.intensity == hostLights_.intensity;
}

bool SampleValues::sameRecord(const LWNodalAccess *access) {
  const std::size_t size = recordBytes(access->layout);
  if (size == 0) return false;
  const auto *bytes = reinterpret_cast<const unsigned char *>(access);
  // Same address, same layout size and same bytes mean the cache still holds; anything else
  // restarts it.
  if (access == record_ && size == recordBytes_ && sameBytes(bytes, snapshot_, size)) return true;
  count_ = 0;
  ++generation_;
  record_ = access;
  recordBytes_ = size;
  std::memcpy(snapshot_, bytes, size);
  return true;
}

const SampleValues::Kept *SampleValues::find(const Output &output, bool plainLights) const {
  for (int i = 0; i < count_; ++i) {
    if (kept_[i].output == &output) {
      // The first entry for the output decides. An entry that used light queries is reused only
      // while the host's lights are installed.
      return kept_[i].lightFree || plainLights ? &kept_[i] : nullptr;
    }
  }
  return nullptr;
}

int SampleValues::evaluate(const Output &output, LWNodalAccess *access, ConnectionType want,
                           void *value) {
  if (!access || !value || !sameRecord(access)) return output.compute(access, want, value);
  const bool plainLights = hostLights(*access);
  if (const Kept *kept = find(output, plainLights)) {
    if (kept->written) convertValue(output.type(), &kept->value, want, value);
    return kept->written;
  }
  // A value worked out under lights the host cannot see is not kept.
  const unsigned int generation = generation_;
  const bool askedBefore = lightsAsked_;
  // Cleared so that this compute alone decides lightFree. The old flag is merged back afterwards,
  // so an enclosing compute still learns that lights were asked.
  lightsAsked_ = false;
  ValueStorage own{};
  const int written = output.compute(access, output.type(), &own);
  const bool lightFree = !lightsAsked_;
  lightsAsked_ = askedBefore || lightsAsked_;
  // If a nested evaluation moved to another record, generation_ has changed and the result belongs
  // to an older record, so it is not kept. Nothing is kept once the table is full. Example: for an
  // output read by two inputs, the first read computes and keeps the value, and the second read on
  // the same record converts the kept copy.
  if (plainLights && generation == generation_ && count_ < kKept) {
    kept_[count_++] = {&output, written, lightFree, own};
  }
  if (written) convertValue(output.type(), &own, want, value);
  return written;
}

}  // namespace host::nodes

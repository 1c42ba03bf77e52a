// "Animation Envelopes" over the current scene's channels.
#include "service_tables.h"

namespace host::services {
namespace {

using scene::Envelope;
using scene::EnvelopeKey;

scene::Channels &channels() {
  return currentScene().channels();
}

// Every entry resolves its id through the current scene's channels, so an id that scene does not
// know gives null here and then each caller's fallback.
Envelope *envelopeOf(LWEnvelopeID id) {
  return channels().envelope(toHandle(id));
}

// A key is looked up only within its own envelope; an unknown envelope or key gives null.
const EnvelopeKey *keyOf(LWEnvelopeID envelope, LWEnvKeyframeID key) {
  const Envelope *found = envelopeOf(envelope);
  return found ? found->key(toHandle(key)) : nullptr;
}

LWEnvelopeID create(LWChanGroupID group, const char *name) {
  if (!name) return nullptr;
  Envelope *created = channels().createEnvelope(name, toHandle(group));
  return created ? toId<LWEnvelopeID>(created->handle) : nullptr;
}

// A parameter's envelope goes with its parameter, not alone.
void destroy(LWEnvelopeID id) {
  const Envelope *found = envelopeOf(id);
  // Unknown ids and envelopes of parameters are both ignored without any signal to the caller.
  if (found && !found->ofParameter) channels().destroyEnvelope(found->handle);
}

double evaluate(LWEnvelopeID id, LWTime time) {
  const Envelope *found = envelopeOf(id);
  // A missing envelope evaluates to 0.0, the same as an envelope whose value is zero, so callers
  // cannot tell the two apart.
  return found ? found->evaluate(time) : 0.0;
}

LWEnvKeyframeID setValue(LWEnvelopeID id, LWTime time, double value) {
  Envelope *found = envelopeOf(id);
  return found ? toId<LWEnvKeyframeID>(found->setValue(time, value).handle) : nullptr;
}

int numKeys(LWEnvelopeID id) {
  const Envelope *found = envelopeOf(id);
  return found ? static_cast<int>(found->keys.size()) : 0;
}

LWEnvKeyframeID nextKey(LWEnvelopeID id, LWEnvKeyframeID key) {
  const Envelope *found = envelopeOf(id);
  if (!found) return nullptr;
  const auto &keys = found->keys;
  // A null key starts at the first key; any other key is found by a linear search and the key
  // after it is returned. With keys A, B, C: null gives A, A gives B, C gives null, and a key not
  // in the envelope gives null instead of restarting.
  std::size_t at = 0;
  if (key) {
    while (at < keys.size() && keys[at].handle != toHandle(key)) ++at;
    if (at == keys.size()) return nullptr;
    ++at;
  }
  return at < keys.size() ? toId<LWEnvKeyframeID>(keys[at].handle) : nullptr;
}

LWTime keyTime(LWEnvelopeID id, LWEnvKeyframeID key) {
  const EnvelopeKey *found = keyOf(id, key);
  // A missing envelope or key reads as time 0.0, just as keyValue below reads as value 0.0.
  return found ? found->time : 0.0;
}

double keyValue(LWEnvelopeID id, LWEnvKeyframeID key) {
  const EnvelopeKey *found = keyOf(id, key);
  return found ? found->value : 0.0;
}

void destroyKey(LWEnvelopeID id, LWEnvKeyframeID key) {
  if (Envelope *found = envelopeOf(id)) found->removeKey(toHandle(key));
}

// The table is filled by position, so the order must match the fields of LWEnvelopeFuncs.
LWEnvelopeFuncs table = {create,  destroy, evaluate, setValue,  numKeys,
                         nextKey, keyTime, keyValue, destroyKey};

}  // namespace

LWEnvelopeFuncs *envelopeFuncsTable() {
  return &table;
}

}  // namespace host::services

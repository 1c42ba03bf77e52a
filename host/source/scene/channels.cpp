/*
 * Keeps animation channels: envelopes of time-sorted keys that interpolate linearly and hold their
 * end values, and groups that nest by parent handle and hold envelopes. Groups and envelopes live
 * in creation order in vectors of unique_ptr and are found by handle with linear scans. Handle 0
 * means none. Destroying a group also removes its descendants and moves their envelopes to group
 * 0.
 */
#include "host/scene/channels.h"

#include <algorithm>

namespace host::scene {
namespace {

template <typename T>
T *findByHandle(const std::vector<std::unique_ptr<T>> &all, Handle handle) {
  if (handle == 0) return nullptr;
  for (const auto &one : all) {
    if (one->handle == handle) return one.get();
  }
  return nullptr;
}

// The element after `after` among those whose `field` is `owner`; the first
// such when `after` is 0.
template <typename T>
T *nextOf(const std::vector<std::unique_ptr<T>> &all, Handle T::*field, Handle owner,
          Handle after) {
  auto it = all.begin();
  if (after != 0) {
    it =
        std::find_if(all.begin(), all.end(), [&](const auto &one) { return one->handle == after; });
    // An `after` that is missing, or that belongs to another owner, ends the walk with null rather
    // than starting over.
    if (it == all.end() || (*it).get()->*field != owner) return nullptr;
    ++it;
  }
  for (; it != all.end(); ++it) {
    if ((*it).get()->*field == owner) return it->get();
  }
  return nullptr;
}

}  // namespace

double Envelope::evaluate(double time) const {
  if (keys.empty()) return 0.0;
  // Times before the first key or after the last one hold that key's value.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // upper_bound finds the first key strictly later than time. A key exactly at time therefore
  // becomes a, and its value comes back unchanged.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](double t, const EnvelopeKey &key) { return t < key.time; });
  const EnvelopeKey &a = *(after - 1);
  const EnvelopeKey &b = *after;
  // Between keys (0, 2) and (10, 4), time 5 gives 2 + 2*5/10 = 3. b.time is always greater than
  // a.time here, so the division is never by zero.
  return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

const EnvelopeKey &Envelope::setValue(double time, double value) {
  auto at = std::lower_bound(keys.begin(), keys.end(), time,
                             [](const EnvelopeKey &key, double t) { return key.time < t; });
  // A key already at this exact time is updated in place and keeps its handle. Otherwise the new
  // key is inserted where it keeps the times sorted.
  if (at != keys.end() && at->time == time) {
    at->value = value;
    return *at;
  }
  return *keys.insert(at, EnvelopeKey{newHandle(), time, value});
}

bool Envelope::removeKey(Handle key) {
  auto it = std::find_if(keys.begin(), keys.end(), [&](const auto &k) { return k.handle == key; });
  // Handle 0 never counts as found.
  if (key == 0 || it == keys.end()) return false;
  keys.erase(it);
  return true;
}

const EnvelopeKey *Envelope::key(Handle key) const {
  for (const EnvelopeKey &k : keys) {
    if (k.handle == key && key != 0) return &k;
  }
  return nullptr;
}

ChannelGroup *Channels::createGroup(std::string name, Handle parent) {
  // A nonzero parent must exist, or the call returns null and creates nothing.
  if (parent != 0 && !group(parent)) return nullptr;
  auto created = std::make_unique<ChannelGroup>();
  created->handle = newHandle();
  created->name = std::move(name);
  created->parent = parent;
  groups_.push_back(std::move(created));
  return groups_.back().get();
}

void Channels::destroyGroup(Handle handle) {
  if (!group(handle)) return;
  std::vector<Handle> doomed{handle};
  // Children come after their parents in creation order, so one pass finds
  // every descendant.
  for (const auto &g : groups_) {
    if (std::find(doomed.begin(), doomed.end(), g->parent) != doomed.end()) {
      doomed.push_back(g->handle);
    }
  }
  const auto isDoomed = [&](Handle h) {
    return std::find(doomed.begin(), doomed.end(), h) != doomed.end();
  };
  for (const auto &envelope : envelopes_) {
    // Envelopes of removed groups are kept but moved to group 0.
    if (isDoomed(envelope->group)) envelope->group = 0;
  }
  groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                               [&](const auto &g) { return isDoomed(g->handle); }),
                groups_.end());
}

ChannelGroup *Channels::group(Handle handle) const {
  return findByHandle(groups_, handle);
}

// Children are walked by calling with after = 0, then passing each returned handle back in as
// after.
ChannelGroup *Channels::nextGroup(Handle parent, Handle after) const {
  return nextOf(groups_, &ChannelGroup::parent, parent, after);
}

Envelope *Channels::createEnvelope(std::string name, Handle groupHandle) {
  if (groupHandle != 0 && !group(groupHandle)) return nullptr;
  auto created = std::make_unique<Envelope>();
  created->handle = newHandle();
  created->name = std::move(name);
  created->group = groupHandle;
  envelopes_.push_back(std::move(created));
  return envelopes_.back().get();
}

void Channels::destroyEnvelope(Handle handle) {
  envelopes_.erase(std::remove_if(envelopes_.begin(), envelopes_.end(),
                                  [&](const auto &e) { return e->handle == handle; }),
                   envelopes_.end());
}

Envelope *Channels::envelope(Handle handle) const {
  return findByHandle(envelopes_, handle);
}

Envelope *Channels::nextEnvelope(Handle groupHandle, Handle after) const {
  return nextOf(envelopes_, &Envelope::group, groupHandle, after);
}

}  // namespace host::scene

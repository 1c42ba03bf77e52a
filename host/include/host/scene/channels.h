// Channel groups (a tree) and the envelopes in them: the scene's animation
// channels.
#ifndef HOST_SCENE_CHANNELS_H
#define HOST_SCENE_CHANNELS_H

#include <memory>
#include <string>
#include <vector>

#include "host/scene/handle.h"

namespace host::scene {

struct ChannelGroup {
  Handle handle = 0;
  std::string name;
  Handle parent = 0;  // 0 at the top level
};

struct EnvelopeKey {
  Handle handle = 0;
  double time = 0.0;
  double value = 0.0;
};

// Keys in time order, at most one per time. Linear between keys, held
// before the first and after the last, 0 without keys.
struct Envelope {
  Handle handle = 0;
  std::string name;
  Handle group = 0;  // 0: in no group
  std::vector<EnvelopeKey> keys;
  // Made for an animated parameter, which saves it itself: scene files leave
  // it out.
  bool ofParameter = false;

  double evaluate(double time) const;
  // Changes the key at `time` or inserts one; returns it.
  const EnvelopeKey &setValue(double time, double value);
  // Removes the key; false when the envelope has no such key.
  bool removeKey(Handle key);
  const EnvelopeKey *key(Handle key) const;
};

// Every group and envelope of a scene, each in creation order.
class Channels {
 public:
  // A new group under `parent` (0: top level). Null when `parent` is not a
  // group of this scene.
  ChannelGroup *createGroup(std::string name, Handle parent = 0);
  // Removes the group and every group below it; their envelopes are kept
  // (by their owners) and move to no group.
  void destroyGroup(Handle group);
  ChannelGroup *group(Handle handle) const;
  // The child of `parent` (0: top level) after `after` (0: the first); null
  // when there is none, or when `after` is not a child of `parent`.
  ChannelGroup *nextGroup(Handle parent, Handle after) const;
  const std::vector<std::unique_ptr<ChannelGroup>> &groups() const { return groups_; }

  // A new envelope without keys in `group` (0: no group). Null when `group`
  // is not a group of this scene.
  Envelope *createEnvelope(std::string name, Handle group = 0);
  void destroyEnvelope(Handle envelope);
  Envelope *envelope(Handle handle) const;
  // As nextGroup, over the envelopes of `group`.
  Envelope *nextEnvelope(Handle group, Handle after) const;
  const std::vector<std::unique_ptr<Envelope>> &envelopes() const { return envelopes_; }

 private:
  std::vector<std::unique_ptr<ChannelGroup>> groups_;
  std::vector<std::unique_ptr<Envelope>> envelopes_;
};

}  // namespace host::scene

#endif

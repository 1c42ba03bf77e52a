// "Channel Info 2" over the current scene's channels.
#include "service_tables.h"

namespace host::services {
namespace {

using scene::ChannelGroup;
using scene::Envelope;

// Each call looks up the current scene anew, so every entry below acts on whichever scene is
// current when it is called.
scene::Channels &channels() {
  return currentScene().channels();
}

LWChanGroupID groupId(const ChannelGroup *group) {
  return group ? toId<LWChanGroupID>(group->handle) : nullptr;
}

LWEnvelopeID envelopeId(const Envelope *envelope) {
  return envelope ? toId<LWEnvelopeID>(envelope->handle) : nullptr;
}

LWChanGroupID nextGroup(LWChanGroupID parent, LWChanGroupID group) {
  // A parent id that names no group ends the walk with null instead of reaching the scene; a null
  // parent is passed on as it is.
  if (parent && !channels().group(toHandle(parent))) return nullptr;
  return groupId(channels().nextGroup(toHandle(parent), toHandle(group)));
}

const char *groupName(LWChanGroupID group) {
  const ChannelGroup *found = channels().group(toHandle(group));
  return found ? found->name.c_str() : nullptr;
}

LWChanGroupID groupParent(LWChanGroupID group) {
  const ChannelGroup *found = channels().group(toHandle(group));
  return found ? toId<LWChanGroupID>(found->parent) : nullptr;
}

LWChanGroupID createGroup(const char *name, LWChanGroupID parent) {
  // A null name is refused before the scene is asked, and the result is also null when the scene
  // creates nothing.
  if (!name) return nullptr;
  return groupId(channels().createGroup(name, toHandle(parent)));
}

void destroyGroup(LWChanGroupID group) {
  channels().destroyGroup(toHandle(group));
}

LWEnvelopeID nextChannel(LWChanGroupID group, LWEnvelopeID channel) {
  // This is the same guard as in nextGroup: a group id the scene no longer knows ends the walk
  // instead of being passed on.
  if (group && !channels().group(toHandle(group))) return nullptr;
  return envelopeId(channels().nextEnvelope(toHandle(group), toHandle(channel)));
}

const char *channelName(LWEnvelopeID channel) {
  const Envelope *found = channels().envelope(toHandle(channel));
  return found ? found->name.c_str() : nullptr;
}

LWChanGroupID channelParent(LWEnvelopeID channel) {
  const Envelope *found = channels().envelope(toHandle(channel));
  return found ? toId<LWChanGroupID>(found->group) : nullptr;
}

// The table is filled by position, so the order must match the fields of LWChannelInfo.
LWChannelInfo table = {nextGroup,    groupName,   groupParent, createGroup,
                       destroyGroup, nextChannel, channelName, channelParent};

}  // namespace

// Every caller gets the address of the same file-static table.
LWChannelInfo *channelInfoTable() {
  return &table;
}

}  // namespace host::services

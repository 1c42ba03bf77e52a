/*
 * Creates, destroys and searches the host's channel groups through the shared channel service;
 * without the service, creation yields no group and searches find nothing.
 */
#include "plexa/channel_group.h"

#include <cstring>

namespace plexa {

ChannelGroup::~ChannelGroup() {
  // A group made with owned set to false is left to the host.
  if (id_ && owned_) {
    if (auto *info = globalPtr()) info->destroyGroup(id_);
  }
}

void ChannelGroup::create(const char *name, bool owned) {
  auto *info = globalPtr();
  id_ = info ? info->createGroup(name, nullptr) : nullptr;
  owned_ = owned;
}

bool ChannelGroup::topLevelNameTaken(const char *name) const {
  auto *info = globalPtr();
  if (!info) return false;
  for (LWChanGroupID group = info->nextGroup(nullptr, nullptr); group;
       group = info->nextGroup(nullptr, group)) {
    const char *groupName = info->groupName(group);
    if (groupName && std::strcmp(groupName, name) == 0) return true;
  }
  return false;
}

}  // namespace plexa

#ifndef PLEXA_CHANNEL_GROUP_H
#define PLEXA_CHANNEL_GROUP_H

// Handles on the host's channel groups and envelopes.

#include <lwsdk/channel.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWChannelInfo> {
  static constexpr const char *value = LWCHANNELINFO_GLOBAL;
};
template <>
struct GlobalName<LWEnvelopeFuncs> {
  static constexpr const char *value = LWENVELOPEFUNCS_GLOBAL;
};

class EnvelopeFuncs : public GlobalBase<LWEnvelopeFuncs> {};

// One host channel group. An owned group goes with the wrapper; one that is
// not owned stays in the scene.
class ChannelGroup : public GlobalBase<LWChannelInfo> {
 public:
  ChannelGroup() = default;
  ChannelGroup(const ChannelGroup &) = delete;
  ChannelGroup &operator=(const ChannelGroup &) = delete;
  ~ChannelGroup() override;

  // Creates a top-level group named `name`.
  void create(const char *name, bool owned);
  LWChanGroupID id() const { return id_; }

  // Whether a top-level group of the scene carries exactly `name`.
  bool topLevelNameTaken(const char *name) const;

 private:
  EnvelopeFuncs envelopes_;
  LWChanGroupID id_ = nullptr;
  bool owned_ = false;
};

}  // namespace plexa

#endif

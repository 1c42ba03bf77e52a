/* Animation channels: "Channel Info 2" (the tree of channel groups and the
 * channels in them) and "Animation Envelopes" (the values of channels over
 * time). A channel is an envelope that lives in a group. */
#ifndef LWSDK_CHANNEL_H
#define LWSDK_CHANNEL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct st_LWEnvelope *LWEnvelopeID;
typedef struct st_LWEnvKey *LWEnvKeyframeID;

#define LWCHANNELINFO_GLOBAL "Channel Info 2"

/* Group and envelope ids stay valid until destroyed or until the scene is
 * replaced; a stale id is answered like null. Names live as long as their
 * group or envelope. Main thread only. */
typedef struct st_LWChannelInfo {
  /* The group after `group` among the children of `parent` (null `parent`:
   * the top-level groups), in creation order; null `group` asks for the
   * first. Null when there is none. */
  LWChanGroupID (*nextGroup)(LWChanGroupID parent, LWChanGroupID group);
  const char *(*groupName)(LWChanGroupID group);
  LWChanGroupID (*groupParent)(LWChanGroupID group); /* null at the top level */
  /* A new group named `name` under `parent` (null: at the top level). Names
   * need not be unique. Null when `name` is null or `parent` is stale. */
  LWChanGroupID (*createGroup)(const char *name, LWChanGroupID parent);
  /* Destroys the group and every group below it. Envelopes in them stay
   * with their owners but leave the tree (their group becomes null). */
  void (*destroyGroup)(LWChanGroupID group);

  /* The envelope after `channel` in `group`, in creation order (null
   * `channel`: the first). Null when there is none. */
  LWEnvelopeID (*nextChannel)(LWChanGroupID group, LWEnvelopeID channel);
  const char *(*channelName)(LWEnvelopeID channel);
  LWChanGroupID (*channelParent)(LWEnvelopeID channel);
} LWChannelInfo;

#define LWENVELOPEFUNCS_GLOBAL "Animation Envelopes"

/* An envelope holds keys (time, value); between keys its value is
 * interpolated linearly, before the first key it is the first key's value,
 * after the last the last key's. Without keys it is 0. */
typedef struct st_LWEnvelopeFuncs {
  /* A new envelope without keys in `group` (null: outside every group).
   * Null when `name` is null or `group` is stale. */
  LWEnvelopeID (*create)(LWChanGroupID group, const char *name);
  /* Destroys an envelope made by `create`. The envelopes of an animated
   * parameter go with their parameter only: destroying one does nothing. */
  void (*destroy)(LWEnvelopeID envelope);
  double (*evaluate)(LWEnvelopeID envelope, LWTime time);
  /* Sets the value at `time`: changes the key at that time, or adds one.
   * Returns the key; null for a stale envelope. */
  LWEnvKeyframeID (*setValue)(LWEnvelopeID envelope, LWTime time, double value);

  int (*numKeys)(LWEnvelopeID envelope);
  /* The key after `key` in time order (null `key`: the first); null at the end. */
  LWEnvKeyframeID (*nextKey)(LWEnvelopeID envelope, LWEnvKeyframeID key);
  LWTime (*keyTime)(LWEnvelopeID envelope, LWEnvKeyframeID key);
  double (*keyValue)(LWEnvelopeID envelope, LWEnvKeyframeID key);
  void (*destroyKey)(LWEnvelopeID envelope, LWEnvKeyframeID key);
} LWEnvelopeFuncs;

#ifdef __cplusplus
}
#endif

#endif

/* "LW Communication Ring": named topics that instances attach to; a message
 * sent on a topic reaches every member, on the sender's thread. */
#ifndef LWSDK_COMRING_H
#define LWSDK_COMRING_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LWCOMRING_GLOBAL "LW Communication Ring"

typedef void LWComRingEvent(void *clientData, void *portData, int eventCode, void *eventData);

typedef struct st_LWComRing {
  /* Returns non-zero when attached. */
  int (*ringAttach)(const char *topic, void *clientData, LWComRingEvent *callback);
  void (*ringDetach)(const char *topic, void *clientData);
  void (*ringMessage)(const char *topic, int eventCode, void *eventData);
} LWComRing;

#ifdef __cplusplus
}
#endif

#endif

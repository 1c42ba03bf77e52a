/* "LW Interface Info 5": the state of the host's user interface. */
#ifndef LWSDK_INTERFACE_H
#define LWSDK_INTERFACE_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* How much the user wants to be asked: questions that confirm an action are
 * for the lower levels. */
enum { LWALERT_BEGINNER = 0, LWALERT_INTERMEDIATE = 1, LWALERT_EXPERT = 2 };

#define LWINTERFACEINFO_GLOBAL "LW Interface Info 5"

/* One record that the host keeps current: a pointer to it, once looked up,
 * always shows the present state. Read on the main thread. */
typedef struct st_LWInterfaceInfo {
  LWTime curTime;           /* the time the interface shows, in seconds */
  const LWItemID *selItems; /* the selected items, ended by LWITEM_NULL */
  int alertLevel;           /* LWALERT_* */
} LWInterfaceInfo;

#ifdef __cplusplus
}
#endif

#endif

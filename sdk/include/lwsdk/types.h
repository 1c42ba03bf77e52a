/* Basic types shared by every table of the host's plug-in interface.
 * Plain C: nothing of C++ crosses the module/host boundary. */
#ifndef LWSDK_TYPES_H
#define LWSDK_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An error result: null for success, otherwise a text that stays valid until
 * the next call on the same instance. */
typedef const char *LWError;

/* Four characters packed with the first character in the most significant byte. */
typedef uint32_t LWID;
#define LWID_(a, b, c, d) \
  ((((LWID)(a)) << 24) | (((LWID)(b)) << 16) | (((LWID)(c)) << 8) | ((LWID)(d)))

/* An opaque plug-in instance, created by a handler's create callback. */
typedef void *LWInstance;

/* Scene items are numbered by the host. 0 is "no item"; the host may renumber
 * items and then tells handlers through their change-id callback. */
typedef uint32_t LWItemID;
#define LWITEM_NULL ((LWItemID)0)

typedef int LWFrame;
typedef double LWTime;

/* Host handles that the module passes through unchanged. */
typedef struct st_LWChannelGroup *LWChanGroupID;
typedef struct st_LWSurface *LWSurfaceID;
typedef struct st_LWXPanel *LWXPanelID;
typedef struct st_LWNode *NodeID;
typedef struct st_LWNodeEditor *NodeEditorID;
typedef struct st_LWNodeInput *NodeInputID;
typedef struct st_LWNodeOutput *NodeOutputID;
typedef struct st_LWNodeValue *NodeValue;

/* Per-sample records; their layouts are declared where they are used. */
typedef struct st_LWShaderAccess LWShaderAccess;
typedef struct st_LWNodalAccess LWNodalAccess;
typedef struct st_LWMasterAccess LWMasterAccess;

#ifdef __cplusplus
}
#endif

#endif

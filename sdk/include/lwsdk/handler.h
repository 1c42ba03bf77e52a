/* The callback tables every handler class fills at activation, and the
 * records of each handler class. */
#ifndef LWSDK_HANDLER_H
#define LWSDK_HANDLER_H

#include "io.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Instance lifetime and persistence. `priv` is the host's private pointer,
 * handed back to create. Callbacks returning LWError return null on success. */
typedef struct st_LWInstanceFuncs {
  void *priv;
  /* `context` is class-specific: a node's NodeID, a surface for a shader,
   * the item for an item handler. On failure returns null and sets *error. */
  LWInstance (*create)(void *priv, void *context, LWError *error);
  void (*destroy)(LWInstance inst);
  LWError (*copy)(LWInstance to, LWInstance from);
  LWError (*load)(LWInstance inst, const LWLoadState *state);
  LWError (*save)(LWInstance inst, const LWSaveState *state);
  /* One line describing the instance, read by the host's panels. */
  const char *(*descln)(LWInstance inst);
} LWInstanceFuncs;

/* Items an instance refers to, so that the host can keep them consistent. */
typedef struct st_LWItemFuncs {
  /* Array of item ids ended by LWITEM_NULL; valid until the next call. */
  const LWItemID *(*useItems)(LWInstance inst);
  /* Pairs (old id, new id) ended by an old id of LWITEM_NULL. */
  void (*changeID)(LWInstance inst, const LWItemID *pairs);
} LWItemFuncs;

/* Per-frame render notifications, on the host's main thread. */
typedef struct st_LWRenderFuncs {
  LWError (*init)(LWInstance inst, int mode);
  void (*cleanup)(LWInstance inst);
  LWError (*newTime)(LWInstance inst, LWFrame frame, LWTime time);
} LWRenderFuncs;

enum { LWINIT_PREVIEW = 0, LWINIT_RENDER = 1 };

/* "NodeHandler", version 1. `evaluate` runs on render threads. */
typedef struct st_LWNodeHandler {
  LWInstanceFuncs *inst;
  LWItemFuncs *item; /* may be left untouched by the module */
  LWRenderFuncs *rend;
  void (*evaluate)(LWInstance inst, LWNodalAccess *access, NodeOutputID output, NodeValue value);
  void (*customPreview)(LWInstance inst, int width, int height);
} LWNodeHandler;

#define LWNODE_HCLASS "NodeHandler"
#define LWNODE_ICLASS "NodeInterface"
#define LWNODE_VERSION 1

/* "MasterHandler", version 4. */
typedef struct st_LWMasterHandler {
  LWInstanceFuncs *inst;
  LWItemFuncs *item;
  int type; /* LWMAST_SCENE or LWMAST_LAYOUT */
  double (*event)(LWInstance inst, const LWMasterAccess *access);
  unsigned int (*flags)(LWInstance inst);
} LWMasterHandler;

enum { LWMAST_SCENE = 0, LWMAST_LAYOUT = 1 };

#define LWMASTER_HCLASS "MasterHandler"
#define LWMASTER_ICLASS "MasterInterface"
#define LWMASTER_VERSION 4

/* "ShaderHandler", versions 4 to 6. `evaluate` runs on render threads. */
typedef struct st_LWShaderHandler {
  LWInstanceFuncs *inst;
  LWItemFuncs *item;
  LWRenderFuncs *rend;
  void (*evaluate)(LWInstance inst, LWShaderAccess *access);
  unsigned int (*flags)(LWInstance inst);
} LWShaderHandler;

#define LWSHADER_HCLASS "ShaderHandler"
#define LWSHADER_ICLASS "ShaderInterface"
#define LWSHADER_VERSION_MIN 4
#define LWSHADER_VERSION_MAX 6

/* Local structure of the "...Interface" classes: the module stores the panel
 * it wants shown for `inst` into `panel`. */
typedef struct st_LWInterface {
  LWInstance inst;
  LWXPanelID panel;
} LWInterface;

#define LWINTERFACE_VERSION_MIN 4

/* Local structure of "LayoutGeneric": a one-shot command run by the user.
 * `evaluate` issues one host command line and returns its result. */
typedef struct st_LWLayoutGeneric {
  int (*evaluate)(void *data, const char *command);
  void *data;
} LWLayoutGeneric;

#define LWLAYOUTGENERIC_CLASS "LayoutGeneric"

/* Local structure of "Global": the host names the global it wants in `id`;
 * the module answers with its table in `data` (null when it has none). */
typedef struct st_LWGlobalService {
  const char *id;
  void *data;
} LWGlobalService;

#define LWGLOBALSRV_CLASS "Global"

#ifdef __cplusplus
}
#endif

#endif

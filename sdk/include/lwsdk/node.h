/* Node editors, nodes, their inputs and outputs. Nodes are created by the
 * host through a "NodeHandler" server (handler.h); they declare inputs and
 * outputs through the tables below and are evaluated per shading sample, on
 * render threads, through evaluate callbacks. */
#ifndef LWSDK_NODE_H
#define LWSDK_NODE_H

#include "io.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Connection types. */
typedef int ConnectionType;
enum {
  NOT_SET = 0,
  NOT_COLOR = 1,   /* double[3] */
  NOT_SCALAR = 2,  /* double */
  NOT_VECTOR = 3,  /* double[3] */
  NOT_INTEGER = 4, /* int */
  NOT_FUNCTION = 5,
  NOT_MATERIAL = 6 /* LWNodalMaterial */
};

/* The material a material connection carries: four shading colours and the
 * transparency, 13 doubles. */
typedef struct st_LWNodalMaterial {
  double diffuse[3];
  double specular[3];
  double reflection[3];
  double refraction[3];
  double transparency;
} LWNodalMaterial;

/* Events on a node's input, delivered to the input's event function. */
typedef int LWNodalEvent;
enum {
  NIE_CONNECT = 0, /* something was connected */
  NIE_INPUTNODEDESTROY = 1,
  NIE_DISCONNECT = 2 /* the connection was removed */
};

/* `userData` is the node's instance. Returns 1 when handled. */
typedef int NodeInputEvent(void *userData, NodeInputID input, LWNodalEvent event);

#define LWNODEFUNCS_GLOBAL "NodeFuncs"
typedef struct st_LWNodeFuncs {
  /* The channel group of the node's animated values; null when none. */
  LWChanGroupID (*chanGrp)(NodeID node);
  void (*setNodeColor)(NodeID node, int r, int g, int b);
  /* Asks the host to redraw the node's preview. */
  void (*updateNodePreview)(NodeID node);
  void (*setNodePreviewType)(NodeID node, int type);
} LWNodeFuncs;

/* "NodeInputFuncs" (hosts before 9.5) and "NodeInputFuncs 2" (9.5 and later)
 * offer the same operations in different tables. `evaluate` writes the
 * connected node's value into `value` and returns 1; when nothing is
 * connected it leaves `value` as it is and returns 0. */
#define LWNODEINPUTFUNCS_GLOBAL "NodeInputFuncs"
typedef struct st_LWNodeInputFuncs {
  NodeInputID (*create)(NodeID node, ConnectionType type, const char *name, NodeInputEvent *event);
  void (*destroy)(NodeID node, NodeInputID input);
  int (*evaluate)(NodeInputID input, LWNodalAccess *access, void *value);
  int (*check)(NodeInputID input); /* non-zero when connected */
} LWNodeInputFuncs;

#define LWNODEINPUTFUNCS2_GLOBAL "NodeInputFuncs 2"
typedef struct st_LWNodeInputFuncs2 {
  int version;
  NodeInputID (*create)(NodeID node, ConnectionType type, const char *name, NodeInputEvent *event);
  void (*destroy)(NodeID node, NodeInputID input);
  int (*check)(NodeInputID input);
  ConnectionType (*type)(NodeInputID input);
  NodeID (*node)(NodeInputID input);
  int (*evaluate)(NodeInputID input, LWNodalAccess *access, void *value);
} LWNodeInputFuncs2;

#define LWNODEOUTPUTFUNCS_GLOBAL "NodeOutputFuncs"
typedef struct st_LWNodeOutputFuncs {
  NodeOutputID (*create)(NodeID node, ConnectionType type, const char *name);
  void (*destroy)(NodeID node, NodeOutputID output);
  /* Hands the value for the output being evaluated to the host. */
  void (*setValue)(NodeValue value, void *data);
  NodeOutputID (*outputOf)(NodeValue value);
} LWNodeOutputFuncs;

#define LWNODEUTILITYFUNCS_GLOBAL "NodeUtilityFuncs"
typedef struct st_LWNodeUtilityFuncs {
  /* Fills a material with black shading and no transparency. */
  void (*clearMaterial)(LWNodalMaterial *material);
} LWNodeUtilityFuncs;

/* What stands behind an editor's root. Every function may be null; the
 * host then uses its default. `rootData` is the object given at create. */
typedef struct st_LWRootCallbacks {
  LWError (*init)(void *rootData, int mode);
  LWError (*newTime)(void *rootData, LWFrame frame, LWTime time);
  void (*cleanup)(void *rootData);
  unsigned int (*flags)(void *rootData);
  int (*preview)(void *rootData, int width, int height);
  /* The colour the editor shows for the root at a sample. */
  void (*color)(void *rootData, LWNodalAccess *access, double color[3]);
  void (*destroyed)(void *rootData);
} LWRootCallbacks;

/* Called by the host whenever the editor's graph changes. */
typedef void NodeEditorUpdate(NodeEditorID editor, void *userData);

#define LWNODEEDITORFUNCS_GLOBAL "NodeEditorFuncs"
typedef struct st_LWNodeEditorFuncs {
  NodeEditorID (*create)(const char *title, const char *rootName, const LWRootCallbacks *root,
                         void *rootData);
  void (*destroy)(NodeEditorID editor);
  /* The object given at create. */
  void *(*rootData)(NodeEditorID editor);
  /* An input of the editor's root. */
  NodeInputID (*addInput)(NodeEditorID editor, ConnectionType type, const char *name,
                          NodeInputEvent *event);
  void (*setUpdate)(NodeEditorID editor, NodeEditorUpdate *update, void *userData);
  void (*setEnvGroup)(NodeEditorID editor, LWChanGroupID group);
  LWError (*init)(NodeEditorID editor, int mode);
  void (*cleanup)(NodeEditorID editor);
  LWError (*newTime)(NodeEditorID editor, LWFrame frame, LWTime time);
  /* Non-zero when the editor's graph is enabled. */
  short (*getState)(NodeEditorID editor);
  void (*setState)(NodeEditorID editor, short state);
  /* Opens the editor's window. */
  void (*open)(NodeEditorID editor);
  LWError (*load)(NodeEditorID editor, const LWLoadState *state);
  LWError (*save)(NodeEditorID editor, const LWSaveState *state);
} LWNodeEditorFuncs;

#ifdef __cplusplus
}
#endif

#endif

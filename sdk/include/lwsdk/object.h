/* Objects: "LW Object Info 4" (the object behind an object item) and
 * "Scene Objects 4" (the objects loaded in the scene and their vertex maps). */
#ifndef LWSDK_OBJECT_H
#define LWSDK_OBJECT_H

#include "mesh.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LWOBJECTINFO_GLOBAL "LW Object Info 4"

/* Queries on object items. Texts live until the object is changed or the
 * scene is replaced. Items that are no objects, and nulls, have no file, no
 * points and no mesh. */
typedef struct st_LWObjectInfo {
  /* The file the object was loaded from, as the scene names it; null for a
   * null object or an item that is no object. */
  const char *(*filename)(LWItemID object);
  int (*numPoints)(LWItemID object);
  int (*numPolygons)(LWItemID object);
  /* A new view of the object's mesh, to be given back with its `destroy`;
   * null when the item has no mesh. `frozen` is accepted and ignored: the
   * host's meshes have no subdivision to freeze. Safe on render threads. */
  LWMeshInfo *(*meshInfo)(LWItemID object, int frozen);
} LWObjectInfo;

#define LWOBJECTFUNCS_GLOBAL "Scene Objects 4"

/* The scene's objects, one for every object item that loaded a file (an
 * object loaded twice counts twice; nulls do not count), numbered from 0 in
 * scene order. Out-of-range indices give null texts and zero counts. */
typedef struct st_LWObjectFuncs {
  int (*numObjects)(void);
  /* The file the object was loaded from, as LWObjectInfo's `filename`. */
  const char *(*filename)(int object);
  /* The name the user sees: the object item's name. */
  const char *(*userName)(int object);
  /* A name unique among the scene's objects: the file name, followed by
   * " (n)" for the n-th object loaded from the same file (n from 2). */
  const char *(*refName)(int object);
  int (*numPoints)(int object);
  int (*numPolygons)(int object);

  /* The vertex maps of `type` (LWVMAP_WGHT, ...) over all the scene's
   * objects, each name once, in the order first met; numbered from 0. */
  int (*numVMaps)(LWID type);
  const char *(*vmapName)(LWID type, int index);
  int (*vmapDim)(LWID type, int index);
} LWObjectFuncs;

#ifdef __cplusplus
}
#endif

#endif

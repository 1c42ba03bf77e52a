/* "LW Item Info 3": the items of the scene (objects, lights, cameras), their
 * hierarchy, names, comment lines and the servers attached to them. */
#ifndef LWSDK_ITEM_H
#define LWSDK_ITEM_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Item types. A null is an object item that loads no mesh: its type is
 * LWI_OBJECT, its file name is null and it has no points. This host has no
 * bones; LWI_BONE is reserved so that the numbering matches a host that has. */
typedef int LWItemType;
enum { LWI_OBJECT = 0, LWI_LIGHT = 1, LWI_CAMERA = 2, LWI_BONE = 3 };
/* The type of an id that names no item. */
#define LWI_NONE (-1)

/* Parameters of an item's placement, read with `param`. Angles are radians:
 * heading (about +Y), pitch (about +X), bank (about +Z). */
typedef int LWItemParam;
enum {
  LWIP_POSITION = 1,  /* relative to the parent */
  LWIP_ROTATION = 2,  /* heading, pitch, bank */
  LWIP_SCALING = 3,   /* per axis */
  LWIP_W_POSITION = 4 /* in world space, through every parent */
};

/* Flag word of a server attached to an item or to the scene. */
#define LWSRVF_DISABLED 0x1u

#define LWITEMINFO_GLOBAL "LW Item Info 3"

/* Texts returned stay valid until the item (or server) they belong to is
 * changed or removed, or the scene is replaced. Unknown ids give null texts,
 * LWITEM_NULL ids and zero counts. Main thread, or render threads while the
 * scene does not change. */
typedef struct st_LWItemInfo {
  /* The first item of `type` in scene order; LWITEM_NULL when none. */
  LWItemID (*first)(LWItemType type);
  /* The item after `item` among the items of its type; LWITEM_NULL at the end. */
  LWItemID (*next)(LWItemID item);
  /* The first child of `parent` in scene order, of any type; LWITEM_NULL when none. */
  LWItemID (*firstChild)(LWItemID parent);
  /* The child of `parent` after `child`; LWITEM_NULL at the end. */
  LWItemID (*nextChild)(LWItemID parent, LWItemID child);
  /* LWITEM_NULL for an item at the top of the hierarchy. */
  LWItemID (*parent)(LWItemID item);
  LWItemType (*type)(LWItemID item); /* LWI_NONE for an unknown id */
  const char *(*name)(LWItemID item);
  /* Writes three values of `param` at `time` into `vector`; zeros for an
   * unknown id or parameter. The host's items do not move over time yet. */
  void (*param)(LWItemID item, LWItemParam param, LWTime time, double vector[3]);

  /* Comment lines ("tags"), numbered from 1. `tag` gives null past the last. */
  int (*numTags)(LWItemID item);
  const char *(*tag)(LWItemID item, int number);

  /* The servers of `className` attached to `item`, numbered from 1 in the
   * order they were added; for item LWITEM_NULL, the scene's own servers
   * (its masters: className "MasterHandler"). `server` gives the server name,
   * null past the last; `serverFlags` its flag word (LWSRVF_DISABLED), 0 past
   * the last. */
  const char *(*server)(LWItemID item, const char *className, int index);
  unsigned int (*serverFlags)(LWItemID item, const char *className, int index);
} LWItemInfo;

#ifdef __cplusplus
}
#endif

#endif

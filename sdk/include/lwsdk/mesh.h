/* A mesh as the host hands it to plug-ins: points, polygons with their tags,
 * and vertex maps (per-point values, with per-polygon values where a map is
 * discontinuous). */
#ifndef LWSDK_MESH_H
#define LWSDK_MESH_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Points and polygons of one mesh. Null is "no point" / "no polygon"; ids
 * are only meaningful for the mesh that gave them. */
typedef struct st_LWPnt *LWPntID;
typedef struct st_LWPol *LWPolID;

/* Polygon tag types. */
#define LWPTAG_SURF LWID_('S', 'U', 'R', 'F') /* the polygon's surface name */

/* Vertex map types. */
#define LWVMAP_WGHT LWID_('W', 'G', 'H', 'T') /* weight maps: one value per point */
#define LWVMAP_MORF LWID_('M', 'O', 'R', 'F')
#define LWVMAP_TXUV LWID_('T', 'X', 'U', 'V')

typedef int LWPntScanFunc(void *data, LWPntID point);
typedef int LWPolScanFunc(void *data, LWPolID polygon);

/* One caller's view of a mesh, made by LWObjectInfo's meshInfo and given back
 * with `destroy`. It holds the caller's selected vertex map, so every thread
 * asks for its own. Texts returned live as long as the scene's mesh. */
typedef struct st_LWMeshInfo LWMeshInfo;
struct st_LWMeshInfo {
  void *priv;
  void (*destroy)(LWMeshInfo *mesh);

  int (*numPoints)(LWMeshInfo *mesh);
  int (*numPolygons)(LWMeshInfo *mesh);
  /* Calls `scan` for every point (polygon) in order until it returns
   * non-zero; returns that value, or 0 when every call returned 0. */
  int (*scanPoints)(LWMeshInfo *mesh, LWPntScanFunc *scan, void *data);
  int (*scanPolys)(LWMeshInfo *mesh, LWPolScanFunc *scan, void *data);
  /* The point (polygon) at a 0-based index; null outside the mesh. */
  LWPntID (*point)(LWMeshInfo *mesh, int index);
  LWPolID (*polygon)(LWMeshInfo *mesh, int index);

  /* A point's position in object space; zeros for an unknown point. */
  void (*pntBasePos)(LWMeshInfo *mesh, LWPntID point, float position[3]);
  /* Number of vertices of a polygon (0 for an unknown polygon) and its
   * vertex at a 0-based index (null outside). */
  int (*polSize)(LWMeshInfo *mesh, LWPolID polygon);
  LWPntID (*polVertex)(LWMeshInfo *mesh, LWPolID polygon, int vertex);
  /* The polygon's tag of `tagType` (LWPTAG_SURF: its surface name); null
   * when it has none. */
  const char *(*polTag)(LWMeshInfo *mesh, LWPolID polygon, LWID tagType);

  /* The vertex map of `type` and `name`, or null when the mesh has none. */
  void *(*pntVLookup)(LWMeshInfo *mesh, LWID type, const char *name);
  /* Makes `vmap` the map that pntVGet and pntVPGet read; returns its
   * dimension (values per point), 0 for null or a map of another mesh. */
  int (*pntVSelect)(LWMeshInfo *mesh, void *vmap);
  /* The selected map's value of `point`: writes the values and returns 1, or
   * returns 0 when the point has none (or no map is selected). */
  int (*pntVGet)(LWMeshInfo *mesh, LWPntID point, float *values);
  /* As pntVGet, but the value the point has on `polygon` only (the
   * discontinuous part of the map); 0 when it has none there. */
  int (*pntVPGet)(LWMeshInfo *mesh, LWPntID point, LWPolID polygon, float *values);
};

#ifdef __cplusplus
}
#endif

#endif

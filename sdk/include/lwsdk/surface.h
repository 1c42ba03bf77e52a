/* "Surface Functions 3": the surfaces of the scene's objects, their channel
 * values and their own node editors. */
#ifndef LWSDK_SURFACE_H
#define LWSDK_SURFACE_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LWSURFACEFUNCS_GLOBAL "Surface Functions 3"

/* Channel names for getFlt: colours give three values, the others one. */
#define SURF_COLOR "Color"
#define SURF_LUMINOSITY "Luminosity"
#define SURF_DIFFUSE "Diffuse"
#define SURF_SPECULAR "Specular"
#define SURF_GLOSSINESS "Glossiness"
#define SURF_REFLECTION "Reflection"
#define SURF_TRANSPARENCY "Transparency"
#define SURF_REFRACTION_INDEX "RefractionIndex"
#define SURF_TRANSLUCENCY "Translucency"
#define SURF_BUMP "Bump"
#define SURF_COLOR_HIGHLIGHTS "ColorHighlights"
#define SURF_COLOR_FILTER "ColorFilter"
#define SURF_DIFFUSE_SHARPNESS "DiffuseSharpness"
#define SURF_ADDITIVE_TRANSPARENCY "AdditiveTransparency"
#define SURF_REFLECTION_BLURRING "ReflectionBlurring"
#define SURF_REFRACTION_BLURRING "RefractionBlurring"
#define SURF_SMOOTHING_ANGLE "SmoothingAngle" /* degrees */
/* Channel names for getInt. */
#define SURF_SMOOTHING "Smoothing" /* 1 when the surface is smoothed */

/* Surfaces belong to object files: every object item loaded from one file
 * shares that file's surfaces. Surface ids stay valid while the scene keeps
 * the surface; an id of a surface that is gone is answered like null. Texts
 * and arrays live until the scene changes, arrays only until the next call
 * that returns one on the same thread. */
typedef struct st_LWSurfaceFuncs {
  /* The scene's surfaces in order: those of the first object file, then the
   * next file's, ... Null when there are none, or after the last. */
  LWSurfaceID (*first)(void);
  LWSurfaceID (*next)(LWSurfaceID surface);
  /* Surfaces named `name`; of the object file `objectName` only, unless it
   * is null. A null-ended array, never null itself. */
  LWSurfaceID *(*byName)(const char *name, const char *objectName);
  /* Every surface of the object file `objectName`, null-ended; the array is
   * empty for an unknown file or a null name. */
  LWSurfaceID *(*byObject)(const char *objectName);
  const char *(*name)(LWSurfaceID surface);
  /* The file name of the object the surface belongs to. */
  const char *(*sceneObject)(LWSurfaceID surface);

  /* A channel's value: an integer channel (0 for an unknown name), or a
   * pointer to the values of a number channel (null for an unknown name). */
  int (*getInt)(LWSurfaceID surface, const char *channel);
  const double *(*getFlt)(LWSurfaceID surface, const char *channel);

  /* The surface's own node editor; null while the surface has none. */
  NodeEditorID (*getNodeEditor)(LWSurfaceID surface);
} LWSurfaceFuncs;

#ifdef __cplusplus
}
#endif

#endif

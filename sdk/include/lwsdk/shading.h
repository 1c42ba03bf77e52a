/* The per-sample records of shading: the shader access record a surface
 * shader receives, the nodal access record node evaluation receives, and the
 * master access record of scene events. The host lays the per-sample records
 * out differently by version; each layout is declared here, chosen by the
 * host's "Product Info": 9.3 and 9.4, 9.5, 9.6 and later. Every layout holds
 * the same fields; the host fills one and the module reads the one it chose
 * at activation. */
#ifndef LWSDK_SHADING_H
#define LWSDK_SHADING_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The four light queries of a sample. Each takes the light's id first and
 * answers for the point `position` (world space). The integer queries return
 * non-zero when the light reaches the point and write its colour (already
 * scaled by intensity and falloff) and the unit direction from the point to
 * the light; the real queries return a number. Node code may replace them
 * for the nodes it evaluates (and must put them back). */
typedef int LWIlluminateFunc(LWItemID light, const double position[3], double direction[3],
                             double color[3]);
typedef double LWLightValueFunc(LWItemID light, const double position[3]);

typedef struct st_LWLightQueries {
  LWIlluminateFunc *illuminate;         /* unshadowed */
  LWIlluminateFunc *illuminateShadowed; /* shadows by ray casting */
  LWLightValueFunc *shadowFraction;     /* 0 unshadowed .. 1 fully shadowed */
  LWLightValueFunc *intensity;          /* the light's intensity at the point */
} LWLightQueries;

/* Ray tracing from a sample: casts a ray and returns the distance to the
 * first hit (negative for none); the shaded colour of what it hits. */
typedef double LWRayCastFunc(const double position[3], const double direction[3]);
typedef double LWRayTraceFunc(const double position[3], const double direction[3], double color[3]);

/* Layout numbers. */
enum { LWSHADING_LAYOUT_93 = 93, LWSHADING_LAYOUT_95 = 95, LWSHADING_LAYOUT_96 = 96 };

/* Every layout of both records starts with these two members, so that code
 * which only needs the light queries reads them without knowing the layout. */
#define LWSHADING_COMMON \
  int layout;            \
  LWLightQueries lights;

/* Fields of a sample, in the order of the 9.3 layout. The later layouts
 * reorder them and add fields of their own. Names are the host's. */
typedef struct st_LWShaderAccess93 {
  LWSHADING_COMMON
  int sx, sy;              /* pixel */
  double oPos[3], wPos[3]; /* object and world position */
  double gNorm[3];         /* geometric normal */
  double spotSize;
  double raySource[3];
  double rayLength;
  double cosine;             /* of the angle of incidence */
  double oXfrm[9], wXfrm[9]; /* object and world transforms */
  LWItemID objID;
  int polNum;
  double wNorm[3]; /* shading normal */
  double color[3];
  double luminous, diffuse, specular, mirror, transparency, eta, roughness;
  LWRayTraceFunc *rayTrace;
  LWRayCastFunc *rayCast;
  int flags; /* render flags (LWRT_*) */
  double bumpHeight;
  double translucency;
  double colorHL, colorFL, difSharpness;
  double wNorm0[3];  /* unperturbed normal */
  LWItemID verts[4]; /* points around the sample: their LWPntID as numbers; 0 none */
  float weights[4];
  float vertsWPos[4][3];
  void *polygon; /* polygon id: the LWPolID of the object's mesh views */
  double replacement_percentage;
  double replacement_color[3];
  double reflectionBlur, refractionBlur, addTransparency;
  int bounces;
  LWItemID sourceID;
  LWSurfaceID surface;
  double diffuseShade[3], specularShade[3], reflectionShade[3], refractionShade[3];
} LWShaderAccess93;

/* 9.5: shading colours and the tracing callbacks move forward, a sub-pixel
 * position is added. */
typedef struct st_LWShaderAccess95 {
  LWSHADING_COMMON
  int sx, sy;
  double subsx, subsy;
  double diffuseShade[3], specularShade[3], reflectionShade[3], refractionShade[3];
  LWRayTraceFunc *rayTrace;
  LWRayCastFunc *rayCast;
  double oPos[3], wPos[3];
  double gNorm[3];
  double spotSize;
  double raySource[3];
  double rayLength;
  double cosine;
  double oXfrm[9], wXfrm[9];
  LWItemID objID;
  int polNum;
  double wNorm[3];
  double wNorm0[3];
  double bumpHeight;
  double color[3];
  double luminous, diffuse, specular, mirror, transparency, eta, roughness;
  double translucency;
  double colorHL, colorFL, difSharpness, addTransparency;
  double reflectionBlur, refractionBlur;
  double replacement_percentage;
  double replacement_color[3];
  int flags;
  int bounces;
  LWItemID sourceID;
  LWItemID verts[4];
  float weights[4];
  float vertsWPos[4][3];
  void *polygon;
  LWSurfaceID surface;
} LWShaderAccess95;

/* 9.6 and later: the material channels come first, vertex data is kept in
 * doubles, a render thread number is added. */
typedef struct st_LWShaderAccess96 {
  LWSHADING_COMMON
  double color[3];
  double luminous, diffuse, specular, mirror, transparency, eta, roughness;
  double translucency;
  double colorHL, colorFL, difSharpness, addTransparency;
  double reflectionBlur, refractionBlur;
  double diffuseShade[3], specularShade[3], reflectionShade[3], refractionShade[3];
  double replacement_percentage;
  double replacement_color[3];
  int sx, sy;
  double subsx, subsy;
  double oPos[3], wPos[3];
  double gNorm[3], wNorm[3], wNorm0[3];
  double bumpHeight;
  double spotSize;
  double raySource[3];
  double rayLength;
  double cosine;
  double oXfrm[9], wXfrm[9];
  LWItemID objID;
  int polNum;
  void *polygon;
  LWItemID verts[4];
  double weights[4];
  double vertsWPos[4][3];
  int flags;
  int bounces;
  LWItemID sourceID;
  LWSurfaceID surface;
  LWRayTraceFunc *rayTrace;
  LWRayCastFunc *rayCast;
  int thread;
} LWShaderAccess96;

/* The nodal access record: what a node sees of the sample. */
typedef struct st_LWNodalAccess93 {
  LWSHADING_COMMON
  int sx, sy;
  double oPos[3], wPos[3];
  double gNorm[3];
  double spotSize;
  double raySource[3];
  double rayLength;
  double cosine;
  double oXfrm[9], wXfrm[9];
  LWItemID objID;
  int polNum;
  double wNorm[3];
  double wNorm0[3];
  double bumpHeight;
  LWItemID verts[4];
  float weights[4];
  float vertsWPos[4][3];
  void *polygon;
  int flags;
  int bounces;
  LWItemID sourceID;
  LWRayTraceFunc *rayTrace;
  LWRayCastFunc *rayCast;
} LWNodalAccess93;

typedef struct st_LWNodalAccess95 {
  LWSHADING_COMMON
  int sx, sy;
  double subsx, subsy;
  LWRayTraceFunc *rayTrace;
  LWRayCastFunc *rayCast;
  double oPos[3], wPos[3];
  double gNorm[3], wNorm[3], wNorm0[3];
  double bumpHeight;
  double spotSize;
  double raySource[3];
  double rayLength;
  double cosine;
  double oXfrm[9], wXfrm[9];
  LWItemID objID;
  int polNum;
  void *polygon;
  LWItemID verts[4];
  float weights[4];
  float vertsWPos[4][3];
  int flags;
  int bounces;
  LWItemID sourceID;
} LWNodalAccess95;

typedef struct st_LWNodalAccess96 {
  LWSHADING_COMMON
  double oPos[3], wPos[3];
  double gNorm[3], wNorm[3], wNorm0[3];
  double bumpHeight;
  int sx, sy;
  double subsx, subsy;
  double spotSize;
  double raySource[3];
  double rayLength;
  double cosine;
  double oXfrm[9], wXfrm[9];
  LWItemID objID;
  int polNum;
  void *polygon;
  LWItemID verts[4];
  double weights[4];
  double vertsWPos[4][3];
  int flags;
  int bounces;
  LWItemID sourceID;
  LWRayTraceFunc *rayTrace;
  LWRayCastFunc *rayCast;
  int thread;
} LWNodalAccess96;

/* The opaque record types name the common part. */
struct st_LWShaderAccess {
  LWSHADING_COMMON
};
struct st_LWNodalAccess {
  LWSHADING_COMMON
};

/* Shader flags: which channels a shader's evaluate sets. */
enum {
  LWSHF_NORMAL = 0x1,
  LWSHF_COLOR = 0x2,
  LWSHF_LUMINOUS = 0x4,
  LWSHF_DIFFUSE = 0x8,
  LWSHF_SPECULAR = 0x10,
  LWSHF_MIRROR = 0x20,
  LWSHF_TRANSP = 0x40,
  LWSHF_ETA = 0x80,
  LWSHF_ROUGH = 0x100,
  LWSHF_TRANSLU = 0x200,
  LWSHF_RAYTRACE = 0x400,
  LWSHF_DIFFUSESHADE = 0x800,
  LWSHF_SPECULARSHADE = 0x1000,
  LWSHF_REFRACTIONSHADE = 0x2000,
  LWSHF_REFLECTIONSHADE = 0x4000
};

/* Render flags: the records' `flags`, what kind of ray found the sample.
 * Every bit the host does not set is 0. */
enum {
  /* A shadow ray meets the surface on its way to a light: the host wants
   * only how much light passes (transparency, colour and colour filter; the
   * host's lighting does not run), so a shader may leave every other channel
   * alone. While it is set the host's light queries answer without casting
   * rays: illuminateShadowed as illuminate, shadowFraction 0. */
  LWRT_SHADOW = 0x1
};

/* Master access: the first field is the event. */
enum {
  LWEVNT_RENDER_START = 0x111, /* before the first frame of a render */
  LWEVNT_RENDER_DONE = 0x112   /* after the last */
};
/* Master flags: notify the master of events. */
#define LWMASTF_RECEIVE_NOTIFICATIONS 2u

struct st_LWMasterAccess {
  int eventCode;
  void *eventData;
};

#ifdef __cplusplus
}
#endif

#endif

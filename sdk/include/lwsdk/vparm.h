/* "LWVParmFuncs 2": animatable parameters ("variant parameters"), the values
 * behind a panel's envelope-capable controls. */
#ifndef LWSDK_VPARM_H
#define LWSDK_VPARM_H

#include "channel.h"
#include "io.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct st_LWVParm *LWVParmID;

/* A parameter's type: a kind (what its values mean) combined with a shape
 * (how many values it has). LWVP_PERCENT is 0x20: 50 % is the value 0.5. */
enum {
  LWVP_FLOAT = 0x10,
  LWVP_PERCENT = 0x20,
  LWVP_DIST = 0x30,     /* metres */
  LWVP_ANGLE = 0x40,    /* radians */
  LWVP_TIME = 0x50,     /* seconds */
  LWVPDT_VECTOR = 0x01, /* three values x, y, z */
  LWVPDT_COLOR = 0x02,  /* three values r, g, b */
  LWVP_FLOAT3 = LWVP_FLOAT | LWVPDT_VECTOR,
  LWVP_PERCENT3 = LWVP_PERCENT | LWVPDT_VECTOR,
  LWVP_DIST3 = LWVP_DIST | LWVPDT_VECTOR,
  LWVP_ANGLE3 = LWVP_ANGLE | LWVPDT_VECTOR,
  LWVP_COLOR = LWVP_FLOAT | LWVPDT_COLOR
};
#define LWVP_KIND(type) ((type)&0xF0)
#define LWVP_DIMENSION(type) (((type)&0x0F) ? 3 : 1)

#define LWVPARMFUNCS_GLOBAL "LWVParmFuncs 2"

/* A parameter has a constant value until it is keyed; from its first key on
 * each of its values is an envelope (named after the parameter, with ".X",
 * ".Y", ".Z" or ".R", ".G", ".B" for three values) in the parameter's channel
 * group. Ids stay valid until destroyed or the scene is replaced; a stale id
 * is answered like null. Main thread, except getVal. */
typedef struct st_LWVParmFuncs {
  /* A new parameter with all values 0, not animated. `name` names its
   * envelopes; `group` (may be null) receives them. Null for an unknown type
   * or a null name. */
  LWVParmID (*create)(int type, const char *name, LWChanGroupID group);
  /* Destroys the parameter and its envelopes. */
  void (*destroy)(LWVParmID parm);
  int (*type)(LWVParmID parm);

  /* Sets the values (as many as the parameter has) at `time`: the constant
   * value of a parameter that is not animated, otherwise a key at `time`. */
  void (*setVal)(LWVParmID parm, LWTime time, const double *values);
  /* Sets a key at `time`, animating the parameter when it was not. */
  void (*setKey)(LWVParmID parm, LWTime time, const double *values);
  /* Writes the values at `time` and returns how many (0 for a stale id).
   * Safe on render threads while nothing changes the parameter. */
  int (*getVal)(LWVParmID parm, LWTime time, double *values);
  int (*isAnimated)(LWVParmID parm);
  /* The envelope behind value `index` (0-based); null while not animated. */
  LWEnvelopeID (*envelope)(LWVParmID parm, int index);

  /* Gives `to` the constant values and keys of `from` (its own envelopes, in
   * its own group); both must have the same type. Returns 0, or 1 when they
   * differ or an id is stale. */
  int (*copy)(LWVParmID to, LWVParmID from);

  /* Reads or writes the parameter inside the caller's current block, as
   * blocks of the host's own: 'VALU' "Value" (the constant values, f64) and,
   * when animated, one 'ENVL' "Envelope" per value holding its index (u32)
   * and 'KEYF' "Key" blocks (time, value: f64). Load keeps what the state
   * does not hold. Null on success, otherwise a text that lives until the
   * next call. */
  LWError (*load)(LWVParmID parm, const LWLoadState *state);
  LWError (*save)(LWVParmID parm, const LWSaveState *state);
} LWVParmFuncs;

#ifdef __cplusplus
}
#endif

#endif

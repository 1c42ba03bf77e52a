/* "LWXPanel": panels described as data (controls, values, hints) that the
 * host lays out and runs. The module reads and writes values through its get
 * and set callbacks; the host reports clicks, changes and drawing through
 * further callbacks. All of it runs on the host's main thread. */
#ifndef LWSDK_XPANEL_H
#define LWSDK_XPANEL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LWXPANELFUNCS_GLOBAL "LWXPanel"

/* Panel kinds. A view panel shows the values of one instance, read through
 * get and set. */
enum { LWXP_VIEW = 1, LWXP_FORM = 2 };

/* One control: id, label, kind ("iBoolean", "iPopChoice", "vButton",
 * "dThumbnail", "sPresetText", "iInteger", "fPercent", ...). Tables end with
 * an entry whose id is 0. */
typedef struct st_LWXPanelControl {
  uint32_t cid;
  const char *label;
  const char *ctrlclass;
} LWXPanelControl;

/* One value: id, name, type ("integer", "float", "string", "color",
 * "distance", "percent", ...). Tables end with an entry whose id is 0. */
typedef struct st_LWXPanelDataDesc {
  uint32_t vid;
  const char *name;
  const char *datatype;
} LWXPanelDataDesc;

/* A hint array is a sequence of pointer-size words: a tag, its arguments,
 * ..., ended by a 0 word. */
typedef uintptr_t LWXPanelHint;

/* Hint tags. The top byte of every tag is 0x3D. The low byte is the number
 * of argument words that follow; a list ended by 0 is passed as one word, a
 * pointer to its first entry. When bit 0x80 of the low byte is set, the
 * low seven bits count the fixed arguments, and after them an inline list of
 * words follows, ended by a 0 word. Words named "0" below are reserved and
 * must be 0. Id lists are arrays of uint32_t ended by 0; text lists are
 * arrays of const char * ended by a null pointer. */
#define XPTAG_CHGNOTIFY 0x3D000F01u     /* change function */
#define XPTAG_DESTROYNOTIFY 0x3D001302u /* destroy function, 0 */
#define XPTAG_BUTNOTIFY 0x3D015F02u     /* control id, button function */
#define XPTAG_DRAWCBFUNC 0x3D016502u    /* control id, draw function */
#define XPTAG_CTRLCFG 0x3D017403u       /* control id, configuration word, 0 */
#define XPTAG_STRLIST 0x3D014503u       /* control id, null-ended text list, 0 */
#define XPTAG_POPFUNCS 0x3D016203u      /* control id, count function, name function */
#define XPTAG_POPCMDFUNC 0x3D016602u    /* control id, popup command function */
/* ENABLE: the listed controls or groups are enabled while the control's value
 * is not 0. GROUP: the members are controls or groups made before it. */
#define XPTAG_ENABLE 0x3D014403u /* control id, null-ended enabled control ids, 0 */
#define XPTAG_GROUP 0x3D013003u  /* group control id, null-ended members, 0 */
#define XPTAG_LABEL 0x3D012502u  /* control or group id, label */
/* The order in which the members of a group (or, for id 0, the top level of
 * the panel) are shown; members left out follow in table order. */
#define XPTAG_ORDER 0x3D013403u /* group id or 0, null-ended ids, 0 */
/* Enables the listed controls or groups only while the driving control's
 * value is n with bit n of the mask set (values outside 0..31 disable). The
 * message, or null, tells the user why a control is disabled. */
#define XPTAG_ENABLEMASK 0x3D014704u /* driver id, mask, null-ended ids, message */
/* Shows the listed controls or groups only while the driving control's value
 * is n with bit n of the mask set. */
#define XPTAG_VISIBLEMASK 0x3D014803u /* driver id, mask, null-ended ids */
/* A divider line below each listed control. */
#define XPTAG_DIVIDER 0x3D021481u /* control id, further control ids inline, 0 */

/* Configuration word of a thumbnail control showing the product logo. */
#define XPCTRLCFG_THUMBNAIL 0x80000602u

/* Answers of a set callback. */
enum { LWXPRC_NONE = 0, LWXPRC_DFLT = 1, LWXPRC_DRAW = 2, LWXPRC_FULL = 3 };

/* Events of a change notification. */
enum {
  LWXPEVENT_TRACK = 1, /* a value is being dragged */
  LWXPEVENT_VALUE = 2, /* a value was set */
  LWXPEVENT_HIT = 3    /* a button or popup entry was chosen */
};

typedef struct st_LWXPDrArea *LWXPDrAreaID;

/* `inst` is the view instance registered with viewInst. A null result shows
 * no value for the control. For an envelope type ("float-env",
 * "percent-env", "color-env", "float3-env", ...) the result is the
 * parameter itself, an LWVParmID: the panel reads and edits its value and
 * envelope with "LWVParmFuncs 2" (at the current time) and does not call
 * set for it. */
typedef void *LWXPanelGetFunc(void *inst, uint32_t vid);
/* Returns one of LWXPRC_*. */
typedef int LWXPanelSetFunc(void *inst, uint32_t vid, void *value);
typedef void LWXPanelChangeNotifyFunc(LWXPanelID panel, uint32_t cid, uint32_t vid, int event);
typedef void LWXPanelDestroyNotifyFunc(void *inst);
typedef void LWXPanelBtnClickFunc(LWXPanelID panel, int cid);
typedef void LWXPanelControlDrawFunc(LWXPanelID panel, uint32_t cid, LWXPDrAreaID area, int w,
                                     int h);
/* Choice lists read at run time: `userData` is the control's user data. */
typedef int LWXPanelPopCntFunc(void *userData);
typedef const char *LWXPanelPopNameFunc(void *userData, int index);
typedef void LWXPanelPopCmdFunc(LWXPanelID panel, int cid, int command);

/* Drawing into a control's area; coordinates are relative to the area. */
typedef struct st_LWXPDrawFuncs {
  void (*drawPixel)(LWXPDrAreaID area, int color, int x, int y);
  void (*drawRGBPixel)(LWXPDrAreaID area, int r, int g, int b, int x, int y);
  void (*drawLine)(LWXPDrAreaID area, int color, int x, int y, int x2, int y2);
  void (*drawBox)(LWXPDrAreaID area, int color, int x, int y, int w, int h);
  void (*drawRGBBox)(LWXPDrAreaID area, int r, int g, int b, int x, int y, int w, int h);
  int (*textWidth)(LWXPDrAreaID area, const char *text);
  int (*textHeight)(LWXPDrAreaID area, const char *text);
  void (*drawText)(LWXPDrAreaID area, const char *text, int color, int x, int y);
} LWXPDrawFuncs;

/* Text colour of the host's panels. */
#define LWXP_TEXT_COLOR 4137

typedef struct st_LWXPanelFuncs {
  int version;
  LWXPDrawFuncs *drawf;
  /* Null when the panel cannot be made. */
  LWXPanelID (*create)(int kind, const LWXPanelControl *controls);
  void (*destroy)(LWXPanelID panel);
  void (*describe)(LWXPanelID panel, const LWXPanelDataDesc *data, LWXPanelGetFunc *get,
                   LWXPanelSetFunc *set);
  /* `id` 0 applies the hints to the whole panel. */
  void (*hint)(LWXPanelID panel, uint32_t id, const LWXPanelHint *hints);
  /* User data by id: 0 for the panel, a control id for that control. */
  void *(*getData)(LWXPanelID panel, uint32_t id);
  void (*setData)(LWXPanelID panel, uint32_t id, void *data);
  void (*viewInst)(LWXPanelID panel, void *inst);
  void (*viewRefresh)(LWXPanelID panel);
  /* Form panels (LWXP_FORM) keep their values themselves: formSet stores a
   * copy of the value (typed by the data description), formGet returns the
   * stored value or null when none was set. */
  void (*formSet)(LWXPanelID panel, uint32_t vid, const void *value);
  void *(*formGet)(LWXPanelID panel, uint32_t vid);
  /* Shows a form panel until the user closes it: 1 when confirmed, 0 when
   * cancelled. */
  int (*post)(LWXPanelID panel);
} LWXPanelFuncs;

#ifdef __cplusplus
}
#endif

#endif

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

/* Hint tags (the low byte is the number of argument words that follow,
 * lists ended by 0 count as one). */
#define XPTAG_CHGNOTIFY 0x3D000F01u    /* change function */
#define XPTAG_DESTROYNOTIFY 0x3D001302u /* destroy function, 0 */
#define XPTAG_BUTNOTIFY 0x3D015F02u    /* control id, button function */
#define XPTAG_DRAWCBFUNC 0x3D016502u   /* control id, draw function */
#define XPTAG_CTRLCFG 0x3D017403u      /* control id, configuration word, 0 */
#define XPTAG_STRLIST 0x3D014503u      /* control id, null-ended text list, 0 */
#define XPTAG_POPFUNCS 0x3D016203u     /* control id, count function, name function */
#define XPTAG_POPCMDFUNC 0x3D016602u   /* control id, popup command function */
#define XPTAG_ENABLE 0x3D014403u       /* control id, null-ended enabled control ids, 0 */
#define XPTAG_GROUP 0x3D013003u        /* group control id, null-ended members, 0 */
#define XPTAG_LABEL 0x3D012502u        /* control id, label */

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
 * no value for the control. */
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
} LWXPanelFuncs;

#ifdef __cplusplus
}
#endif

#endif

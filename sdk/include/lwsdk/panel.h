/* "LWPanelServices": classic panels, built control by control. A plug-in
 * creates a panel with a title, adds controls (a canvas it draws itself, text
 * lines, list boxes whose rows it supplies, buttons, ...), places them, and
 * opens the panel; a blocking open returns once the user has closed it.
 * Controls report clicks through an event callback. Everything runs on the
 * host's main thread. */
#ifndef LWSDK_PANEL_H
#define LWSDK_PANEL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LWPANELFUNCS_GLOBAL "LWPanelServices"
#define LWPANELS_API_VERSION 1

typedef struct st_LWPanel *LWPanelID;
typedef struct st_LWPanControl *LWControlID;

/* Flags of open. */
#define PANF_BLOCKING 0x01 /* open returns once the panel has closed */
#define PANF_CANCEL 0x02   /* the host's buttons are OK and Cancel, not OK alone */
#define PANF_FRAME 0x04    /* a window frame with a close box */
#define PANF_NOBUTT 0x40   /* none of the host's buttons: the plug-in closes the panel */

/* Bits of PAN_QUALIFIERS: the keys held during the event being reported. */
#define LWPANQUAL_CTRL 0x1
#define LWPANQUAL_SHIFT 0x2

/* Panel attributes, read with get and written with set. The width and height
 * grow to fit the controls: setting them asks for at least that much. */
enum {
  PAN_X = 0,
  PAN_Y = 1,
  PAN_W = 2,
  PAN_H = 3,
  PAN_QUALIFIERS = 4 /* read only */
};

/* Control attributes, read with ctlGet and written with ctlSet. X, Y, W and H
 * are the control's box in panel coordinates; the hot area is the part of the
 * box the control draws in (for a canvas: the area it was described with),
 * read only. CTL_VALUE is a list box's clicked row (-1: none). */
enum {
  CTL_X = 0,
  CTL_Y = 1,
  CTL_W = 2,
  CTL_H = 3,
  CTL_HOTX = 4,
  CTL_HOTY = 5,
  CTL_HOTW = 6,
  CTL_HOTH = 7,
  CTL_VALUE = 8
};

/* Colour numbers of the host's palette, for drawPixel, drawBox and drawText. */
#define LWP_COLOR_BACKGROUND 4128
#define LWP_COLOR_WHITE 4129
#define LWP_COLOR_BLACK 4130
#define LWP_COLOR_HILIGHT 4131
#define LWP_COLOR_SHADOW 4132
#define LWP_COLOR_TEXT 4137 /* the same text colour as the XPanel's */

/* `userData` is the control's user data (ctlSetUserData) at the time of the
 * call. A list's row -1 is its title row. The name text is copied by the host
 * at once, so it may live in a buffer the next call overwrites. */
typedef int LWPanListCountFunc(LWControlID ctl, void *userData);
typedef const char *LWPanListNameFunc(LWControlID ctl, void *userData, int row);
/* A click on a list row or a button; the list's CTL_VALUE and the panel's
 * PAN_QUALIFIERS describe it. */
typedef void LWPanControlEventFunc(LWControlID ctl, void *userData);
/* Draws the control, in panel coordinates, with the drawing functions.
 * `mode` is LWPAN_DRAW_NORMAL; other values are kept for later kinds of drawing. */
enum { LWPAN_DRAW_NORMAL = 0 };
typedef void LWPanControlDrawFunc(LWControlID ctl, void *userData, int mode);
/* The panel has closed, for whatever reason; `userData` is the panel's. */
typedef void LWPanCloseFunc(LWPanelID panel, void *userData);

/* What a control is made from; each type reads its own fields, the others
 * may be left 0.
 *   "CanvasControl":  width, height of the area the plug-in draws in.
 *   "TextControl":    text, lines ended by a null pointer (copied).
 *   "ListBoxControl": width in pixels, visibleRows, count and name.
 *   "ButtonControl":  nothing; the label is the button's text.
 *   "StringControl":  width in pixels of the edit field. */
typedef struct st_LWPanControlDesc {
  int width;
  int height;
  int visibleRows;
  LWPanListCountFunc *count;
  LWPanListNameFunc *name;
  const char *const *text;
} LWPanControlDesc;

/* Drawing into an open panel, in panel coordinates, clipped to the panel. */
typedef struct st_LWPanelDrawFuncs {
  void (*drawPixel)(LWPanelID panel, int color, int x, int y);
  void (*drawRGBPixel)(LWPanelID panel, int r, int g, int b, int x, int y);
  void (*drawBox)(LWPanelID panel, int color, int x, int y, int w, int h);
  void (*drawRGBBox)(LWPanelID panel, int r, int g, int b, int x, int y, int w, int h);
  void (*drawText)(LWPanelID panel, const char *text, int color, int x, int y);
  int (*textWidth)(LWPanelID panel, const char *text);
  int (*textHeight)(LWPanelID panel, const char *text);
} LWPanelDrawFuncs;

typedef struct st_LWPanelFuncs {
  int version; /* LWPANELS_API_VERSION */
  LWPanelDrawFuncs *drawFuncs;
  /* `funcs` is this table. Null when the panel cannot be made. */
  LWPanelID (*create)(const char *title, struct st_LWPanelFuncs *funcs);
  /* Closes the panel first when it is open. */
  void (*destroy)(LWPanelID panel);
  /* Shows the panel. With PANF_BLOCKING returns once it has closed: 1 when the
   * user pressed the host's OK, 0 otherwise. Without, returns 1 at once. */
  int (*open)(LWPanelID panel, int flags);
  /* Closes an open panel; meant for control callbacks. */
  void (*close)(LWPanelID panel);
  int (*get)(LWPanelID panel, int attr);
  void (*set)(LWPanelID panel, int attr, int value);
  void *(*getUserData)(LWPanelID panel);
  void (*setUserData)(LWPanelID panel, void *data);
  void (*setCloseFunc)(LWPanelID panel, LWPanCloseFunc *func);
  void (*redraw)(LWPanelID panel);

  /* Adds a control of `type` below the controls already there. Null for an
   * unknown type. */
  LWControlID (*addControl)(LWPanelID panel, const char *type, const LWPanControlDesc *desc,
                            const char *label);
  int (*ctlGet)(LWControlID ctl, int attr);
  void (*ctlSet)(LWControlID ctl, int attr, int value);
  void *(*ctlGetUserData)(LWControlID ctl);
  void (*ctlSetUserData)(LWControlID ctl, void *data);
  void (*ctlSetEvent)(LWControlID ctl, LWPanControlEventFunc *func);
  void (*ctlSetDraw)(LWControlID ctl, LWPanControlDrawFunc *func);
  /* A string control's text; valid until the text changes. */
  const char *(*ctlGetText)(LWControlID ctl);
  void (*ctlSetText)(LWControlID ctl, const char *text);
  void (*ctlRedraw)(LWControlID ctl);
} LWPanelFuncs;

#ifdef __cplusplus
}
#endif

#endif

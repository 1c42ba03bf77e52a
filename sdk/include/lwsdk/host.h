/* Globals of the host that are a single function or a single word, and the
 * message functions. Names are those passed to the global lookup. */
#ifndef LWSDK_HOST_H
#define LWSDK_HOST_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* "System ID" (transient): a word whose top four bits name the host program.
 * The serial number sits in the low bits. */
#define LWSYSTEMID_GLOBAL "System ID"
#define LWSYS_TYPEBITS 0xF0000000u
#define LWSYS_LAYOUT 0x00000000u
#define LWSYS_MODELER 0x10000000u
#define LWSYS_SCREAMER 0x20000000u
#define LWSYS_SERIALBITS 0x0FFFFFFFu

/* "Product Info" (transient): the host's version and build. */
#define LWPRODUCTINFO_GLOBAL "Product Info"
#define LWINF_PRODUCT 0x0000000Fu
#define LWINF_BUILD 0x0000FFF0u
#define LWINF_MINORREV 0x000F0000u
#define LWINF_MAJORREV 0x00F00000u
#define LWINF_GETMAJOR(x) (((x)&LWINF_MAJORREV) >> 20)
#define LWINF_GETMINOR(x) (((x)&LWINF_MINORREV) >> 16)
#define LWINF_MAKE(major, minor, build)                                  \
  ((((uint32_t)(major)&0xFu) << 20) | (((uint32_t)(minor)&0xFu) << 16) | \
   (((uint32_t)(build)&0xFFFu) << 4) | 1u)

/* "Instance Update": tells the host that an instance's settings changed, so
 * that it redraws panels and previews. `className` is the handler's class. */
#define LWINSTUPDATE_GLOBAL "Instance Update"
typedef int LWInstUpdate(const char *className, LWInstance inst);

/* "LW Command Interface" (transient): runs one command line as if the user
 * had typed it. Returns 0 when the command ran; non-zero when it is unknown
 * or failed. */
#define LWCOMMANDINTERFACE_GLOBAL "LW Command Interface"
typedef int LWCommandFunc(const char *cmd);

/* "Info Messages 2". The questions return the button chosen:
 * okCancel 1 OK / 0 Cancel; yesNo 1 Yes / 0 No;
 * yesNoCan 2 Yes / 1 No / 0 Cancel. `line2` may be null. */
#define LWMESSAGEFUNCS_GLOBAL "Info Messages 2"
typedef struct st_LWMessageFuncs {
  void (*info)(const char *line1, const char *line2);
  void (*error)(const char *line1, const char *line2);
  void (*warning)(const char *line1, const char *line2);
  int (*okCancel)(const char *title, const char *line1, const char *line2);
  int (*yesNo)(const char *title, const char *line1, const char *line2);
  int (*yesNoCan)(const char *title, const char *line1, const char *line2);
} LWMessageFuncs;

#ifdef __cplusplus
}
#endif

#endif

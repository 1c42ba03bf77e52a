/* Files and folders: "Directory Info" (the host's folders by kind), "File
 * Request 2" (the host's file dialog) and "File IO" (block files in the
 * host's block format, read and written through the load and save states). */
#ifndef LWSDK_FILES_H
#define LWSDK_FILES_H

#include "io.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* "Directory Info": the folder of a kind ("Content", "Settings", "Install",
 * ...) as an absolute path, or null when the host has no folder of that kind
 * (or `kind` is null). The text lives until the folder is changed. */
#define LWDIRINFOFUNC_GLOBAL "Directory Info"
typedef const char *LWDirInfoFunc(const char *kind);

/* "File Request 2": shows the host's file dialog. */
#define LWFILEREQFUNC_GLOBAL "File Request 2"

/* Request kinds. */
enum { FREQ_LOAD = 1, FREQ_SAVE = 2, FREQ_DIRECTORY = 3 };

/* The request, filled by the caller. The host reads reqType, title,
 * fileType ("Description|pattern", may be null), path and baseName (the
 * starting folder and name, may be empty), and on confirmation writes the
 * chosen folder into path, the file's name into baseName and the whole path
 * into fullName, each cut to bufLen - 1 bytes and terminated. */
typedef struct st_LWFileReqLocal {
  int reqType;
  int result; /* set by the host: 1 confirmed, 0 cancelled */
  const char *title;
  const char *fileType;
  char *path;
  char *baseName;
  char *fullName;
  int bufLen;
  /* For multiple selections; this host calls it never. */
  int (*pickName)(void);
} LWFileReqLocal;

/* Returns 0 when the request was shown (`result` then tells whether the user
 * confirmed), non-zero when it could not be: a null request, a version other
 * than 3, or buffers missing or shorter than 2 bytes. */
#define LWFILEREQ_VERSION 3
typedef int LWFileReqFunc(int version, LWFileReqLocal *request);

/* "File IO": block files. Load detects the file's encoding whatever `ioMode`
 * says; save writes LWIO_BINARY or LWIO_ASCII. Open returns null when the
 * file cannot be read (or created). A saved file is written when it is
 * closed. Every opened state must be closed, once. */
#define LWFILEIOFUNCS_GLOBAL "File IO"
typedef struct st_LWFileIOFuncs {
  LWLoadState *(*openLoad)(const char *name, int ioMode);
  void (*closeLoad)(LWLoadState *state);
  LWSaveState *(*openSave)(const char *name, int ioMode);
  void (*closeSave)(LWSaveState *state);
} LWFileIOFuncs;

#ifdef __cplusplus
}
#endif

#endif

/* The module descriptor, server records and activation signature: what the
 * host reads from a module file before it calls anything in it. */
#ifndef LWSDK_MODULE_H
#define LWSDK_MODULE_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The host's global lookup. `use` is one of the LWGLOBAL_* modes. Returns
 * null when the host (or no loaded "Global" server) offers the name.
 * Word-valued globals ("System ID", "Product Info") return the word itself
 * in the pointer's bits. */
typedef void *GlobalFunc(const char *name, int use);

enum {
  LWGLOBAL_TRANSIENT = 0, /* look up without holding */
  LWGLOBAL_ACQUIRE = 1,   /* look up and hold; pair with one release */
  LWGLOBAL_RELEASE = 2    /* give back one acquisition; returns null */
};

/* Result codes of an activation function. */
enum {
  AFUNC_OK = 0,
  AFUNC_BADVERSION = 1,
  AFUNC_BADGLOBAL = 2,
  AFUNC_BADLOCAL = 3,
  AFUNC_BADAPP = 4 /* the activation failed and the failure was reported */
};

/* `local` is the class's local structure (a handler record, an interface
 * record, a command record or a global-service record); `serverData` is the
 * pointer that the module's startup returned. */
typedef int ActivateFunc(int version, GlobalFunc *global, void *local, void *serverData);

/* One tag of a server: tag 0 is the user-visible name. On a 64-bit host the
 * entry is 16 bytes (pointer, number, padding). The list ends with {0, 0}. */
typedef struct st_ServerTagInfo {
  const char *string;
  uint32_t tag;
} ServerTagInfo;

enum {
  SRVTAG_USERNAME = 0x00000,
  SRVTAG_PRODUCT = 0x20000,
  SRVTAG_CMDGROUP = 0x30000,
  SRVTAG_DESCRIPTION = 0x40000,
  SRVTAG_NODEGROUP = 0x70000
};

/* One server of the module. The host reads an array closed by a record whose
 * four fields are all null. */
typedef struct st_ServerRecord {
  const char *className;
  const char *name;
  ActivateFunc *activate;
  ServerTagInfo *tagInfo;
} ServerRecord;

/* The only symbol a module exports, under the name `_mod_descrip`. */
typedef struct st_ModuleDescriptor {
  uint32_t sysSync;    /* MOD_SYSSYNC */
  uint32_t sysVersion; /* MOD_SYSVER */
  uint32_t sysMachine; /* MOD_MACHINE */
  void *(*startup)(void);
  void (*shutdown)(void *serverData);
  ServerRecord *serverDefs; /* null until startup fills it */
} ModuleDescriptor;

#define MOD_SYSSYNC 0x04121994u
#define MOD_SYSVER 3u
#define MOD_MACHINE 0x300u
#define MOD_DESCRIPTOR_SYMBOL "_mod_descrip"

#ifdef __cplusplus
}
#endif

#endif

/* The host's load and save state records. The host stores each instance's
 * data as nested blocks of typed values, in a binary or a text encoding of
 * its own choosing; the module sees only blocks and values. */
#ifndef LWSDK_IO_H
#define LWSDK_IO_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One block a reader or writer knows: its id and its keyword in text files.
 * Tables of these end with an entry whose id is 0. 16 bytes on 64-bit. */
typedef struct st_LWBlockIdent {
  LWID id;
  const char *token;
} LWBlockIdent;

enum { LWIO_BINARY = 0, LWIO_ASCII = 1 };

/* Reads values of the current block in order. Each read returns the number
 * of values read (fewer than asked at the block's end, on a value of another
 * type, or after an error); the module treats a short read as "absent". */
typedef struct st_LWLoadState {
  int ioMode; /* LWIO_BINARY or LWIO_ASCII */
  void *readData;
  int (*readU1)(void *readData, uint8_t *values, int count);
  int (*readI2)(void *readData, int16_t *values, int count);
  int (*readU4)(void *readData, uint32_t *values, int count);
  int (*readFP)(void *readData, float *values, int count);
  int (*readDP)(void *readData, double *values, int count);
  /* Copies at most max - 1 bytes and a terminator; returns the length of the
   * string stored (which may be longer than what was copied), or -1 when the
   * next value is not a string. */
  int (*readStr)(void *readData, char *buffer, int max);
  /* Enters the next block at this level whose id is in `list`, skipping
   * blocks that are not, nested ones included. Returns 0 when none follows. */
  LWID (*findBlk)(void *readData, const LWBlockIdent *list);
  /* Leaves the current block, whatever part of it was read. */
  void (*endBlk)(void *readData);
  int (*depth)(void *readData);
} LWLoadState;

typedef struct st_LWSaveState {
  int ioMode;
  void *writeData;
  void (*writeU1)(void *writeData, const uint8_t *values, int count);
  void (*writeI2)(void *writeData, const int16_t *values, int count);
  void (*writeU4)(void *writeData, const uint32_t *values, int count);
  void (*writeFP)(void *writeData, const float *values, int count);
  void (*writeDP)(void *writeData, const double *values, int count);
  void (*writeStr)(void *writeData, const char *text);
  /* `leaf` non-zero: the block holds values only, no nested blocks. */
  void (*beginBlk)(void *writeData, const LWBlockIdent *ident, int leaf);
  void (*endBlk)(void *writeData);
  int (*depth)(void *writeData);
} LWSaveState;

#ifdef __cplusplus
}
#endif

#endif

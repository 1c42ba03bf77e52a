// The host's save state record (LWSaveState) writing to memory or a file in
// either encoding.
#ifndef HOST_BLOCKS_SAVE_STATE_H
#define HOST_BLOCKS_SAVE_STATE_H

#include <memory>
#include <string>

#include <lwsdk/io.h>

#include "host/blocks/encoding.h"

namespace host::blocks {

// Owns a writer and the LWSaveState that module code writes through. The
// leaf flag of beginBlk is taken as a hint only: whether a block is a leaf is
// decided by what is written into it.
//
// Misuse through the record (a value outside any block, endBlk without
// beginBlk, a null ident or text, nesting past the depth limit) is kept in
// lastError() and the call is ignored; finish() then fails.
class SaveState {
 public:
  explicit SaveState(Encoding encoding);
  SaveState(SaveState &&) noexcept;
  SaveState &operator=(SaveState &&) noexcept;
  ~SaveState();

  // The record to hand to module code; owned by this object, stable across
  // moves. Calls through it after finishing are ignored and kept as an error.
  LWSaveState *record();
  Encoding encoding() const;

  // Ends writing and hands over the bytes. Returns false, leaving `bytes`
  // untouched, when an error happened or blocks are still open.
  bool finish(std::string &bytes);
  // Ends writing into the file at `path`. Returns false, with lastError()
  // naming the path, when writing fails; nothing is written after an error.
  bool finishToFile(const std::string &path);

  const std::string &lastError() const;

  struct Session;

 private:
  std::unique_ptr<Session> session_;
};

}  // namespace host::blocks

#endif

// The host's load state record (LWLoadState) over a buffer or file in either
// encoding.
#ifndef HOST_BLOCKS_LOAD_STATE_H
#define HOST_BLOCKS_LOAD_STATE_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lwsdk/io.h>

#include "host/blocks/encoding.h"

namespace host::blocks {

// Owns its input and a reader over it, and the LWLoadState that module code
// reads through. Reading streams: memory is the input plus a few words per
// open block.
//
// Faults of the input (see BlockReader) are kept in lastError(); from then on
// every read returns 0 values (readStr -1), findBlk returns 0 and endBlk does
// nothing. A read of the wrong type is not a fault: it returns a short count,
// consumes nothing and adds a note to mismatches().
class LoadState {
 public:
  // Files larger than this are refused rather than read into memory.
  static constexpr size_t kMaxFileSize = size_t(256) << 20;

  // Reads `bytes` (kept by the object). The encoding is detected from the
  // first bytes unless given. `sourceName` names the input in messages.
  explicit LoadState(std::string bytes, std::string sourceName = "<memory>",
                     std::optional<Encoding> encoding = std::nullopt);
  // Reads the file at `path`; a file that cannot be read leaves the state
  // failed with a message naming the path.
  static LoadState fromFile(const std::string &path,
                            std::optional<Encoding> encoding = std::nullopt);

  LoadState(LoadState &&) noexcept;
  LoadState &operator=(LoadState &&) noexcept;
  ~LoadState();

  // The record to hand to module code. Owned by this object; stays valid (and
  // at the same address) for its lifetime, moves included.
  LWLoadState *record();
  Encoding encoding() const;

  bool failed() const { return !lastError().empty(); }
  // The first fault: source name, line or offset, and what was expected.
  const std::string &lastError() const;
  // Type mismatches seen so far, oldest first, at most kMaxMismatches.
  const std::vector<std::string> &mismatches() const;
  static constexpr size_t kMaxMismatches = 64;

  struct Session;

 private:
  explicit LoadState(std::unique_ptr<Session> session);
  std::unique_ptr<Session> session_;
};

}  // namespace host::blocks

#endif

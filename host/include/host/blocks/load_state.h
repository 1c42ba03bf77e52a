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

  // Where each line of a text input came from ("scene.txt:12"), for data
  // that a scene file held and that was written out again to be read here:
  // messages then name the scene's lines. A line without an entry takes the
  // one of the nearest line before it.
  void setPlaces(std::vector<std::string> byLine);
  // Who reads the input, for messages ("MasterHandler veskTessaline").
  void setReader(std::string who);

  // Mistakes of the input that the reading code passed over, each one line
  // "<place>: <what is wrong> (<what was expected>)", oldest first: a block
  // that the reader skipped rather than asked for (naming the blocks it asks
  // for), a value of another type than the one read (which no later read
  // took), a block holding fewer values than were read from it, and what
  // host code reported through reportProblem(). Call finish() first.
  const std::vector<std::string> &problems() const;
  // Whether problems()[index] is a block the reader passed over, rather
  // than a value it could not take: a later version's block, in data that
  // may come from one.
  bool passedOver(size_t index) const;
  // Ends reading: a value of the wrong type still pending becomes a problem.
  void finish();
  static constexpr size_t kMaxProblems = 64;

  struct Session;

 private:
  explicit LoadState(std::unique_ptr<Session> session);
  std::unique_ptr<Session> session_;
};

// For code that reads through an LWLoadState the host made (null for any
// other record): the place the reader has reached, in the terms of
// LoadState::setPlaces ("" for other records).
std::string placeOf(const LWLoadState &state);
// Keeps a problem found by the reading code itself (a node graph naming an
// unknown node): "<place>: <what>" as problems() lists them. Replaces a
// pending type mismatch, which that problem explains. Ignored for records
// the host did not make.
void reportProblem(const LWLoadState &state, const std::string &problem);

// Names who reads from here on (a node inside a graph) until destroyed.
class ReaderLabel {
 public:
  ReaderLabel(const LWLoadState &state, std::string who);
  ~ReaderLabel();
  ReaderLabel(const ReaderLabel &) = delete;
  ReaderLabel &operator=(const ReaderLabel &) = delete;

 private:
  LoadState::Session *session_;
};

}  // namespace host::blocks

#endif

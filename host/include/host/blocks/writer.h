// A push writer of one encoding of blocks: the interface that the tree
// encoder and the save state record drive, whatever the encoding.
#ifndef HOST_BLOCKS_WRITER_H
#define HOST_BLOCKS_WRITER_H

#include <string>
#include <string_view>

#include "host/blocks/block.h"

namespace host::blocks {

// Misuse (a value outside any block, an end without a begin, nesting past
// kMaxDepth, a block with no usable name) is recorded in error(); the first
// one wins, the faulty call is ignored and later calls go on, so that a
// caller can report once at finish().
class BlockWriter {
 public:
  BlockWriter() = default;
  virtual ~BlockWriter() = default;
  BlockWriter(const BlockWriter &) = delete;
  BlockWriter &operator=(const BlockWriter &) = delete;

  // Opens a block inside the current one (or at the top level). The text
  // encoding writes `token` when it is an identifier, the binary one `id`.
  void begin(LWID id, std::string_view token);
  // Adds a value to the current block.
  void write(const Value &value);
  // Closes the current block.
  void end();

  int depth() const { return depth_; }
  const std::string &error() const { return error_; }

  // Ends writing and hands over the encoded bytes. Fails (returns false and
  // sets error()) when an error happened or blocks are still open.
  bool finish(std::string &bytes);

 protected:
  virtual void doBegin(LWID id, std::string_view token) = 0;
  virtual void doWrite(const Value &value) = 0;
  virtual void doEnd() = 0;
  virtual std::string doFinish() = 0;
  // Records a fault (the first one wins).
  void fail(const std::string &what);

 private:
  int depth_ = 0;
  std::string error_;
};

}  // namespace host::blocks

#endif

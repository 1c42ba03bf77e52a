// A pull reader over one encoding of blocks: the one interface that the tree
// decoder and the load state record walk, whatever the encoding.
#ifndef HOST_BLOCKS_READER_H
#define HOST_BLOCKS_READER_H

#include <string>

#include "host/blocks/block.h"
#include "host/blocks/vocabulary.h"

namespace host::blocks {

// Readers report the first fault in the input and stop there: once error() is
// set, peek() returns Error and every read fails. Faults are found as the
// input is walked, so a fault inside a block that is skipped by size (binary)
// may go unnoticed; decodeBlocks() walks everything.
//
// A read that finds a value of another type is not a fault of the input: it
// fails without consuming anything and leaves a note in mismatch().
class BlockReader {
 public:
  enum class Next {
    Value,       // a value of the current block
    Block,       // a nested block; head() names it
    EndOfBlock,  // the current block has no more items
    EndOfInput,  // no more top-level blocks
    Error,       // see error()
  };

  explicit BlockReader(std::string sourceName) : sourceName_(std::move(sourceName)) {}
  virtual ~BlockReader() = default;
  BlockReader(const BlockReader &) = delete;
  BlockReader &operator=(const BlockReader &) = delete;

  // What comes next at the current level. Does not consume; may be called again.
  virtual Next peek() = 0;
  // The names of the block that peek() found (valid until the next call).
  virtual const BlockHead &head() const = 0;

  // Consumes the next value when it can be read as `want` and stores it in
  // `out`. Returns false, consuming nothing, otherwise: at the end of the
  // block, before a nested block, on a fault (error()) or on a value of
  // another type (mismatch()).
  virtual bool read(ValueType want, Value &out) = 0;
  // Consumes the next value in its own type. The text encoding gives a bare
  // number its natural type (see docs/block-format.md).
  virtual bool readAny(Value &out) = 0;

  // Enters the block that peek() found. Fails (error()) past kMaxDepth.
  virtual bool enter() = 0;
  // Passes over the rest of the current block, nested blocks included, and
  // continues after it. Does nothing at the top level.
  virtual void leave();
  // Passes over the next item whole: a value, or a block with all it holds.
  virtual void skip();

  // Number of blocks entered and not yet left.
  virtual int depth() const = 0;

  const std::string &sourceName() const { return sourceName_; }
  bool failed() const { return !error_.empty(); }
  // The first fault: "<source>:<line>: <what>" (text) or
  // "<source>: offset <n>: <what>" (binary); empty when none.
  const std::string &error() const { return error_; }
  // The last type mismatch, in the same form; empty when none.
  const std::string &mismatch() const { return mismatch_; }
  // Where the reader is, for messages: "<source>:<line>" or "<source>: offset <n>".
  virtual std::string where() const = 0;

 protected:
  // Consumes the end of the current block once peek() returned EndOfBlock.
  virtual void closeBlock() = 0;
  // Records a fault (the first one wins). Always returns false.
  bool fail(const std::string &what);
  void noteMismatch(ValueType want, const std::string &found);

 private:
  std::string sourceName_;
  std::string error_;
  std::string mismatch_;
};

}  // namespace host::blocks

#endif

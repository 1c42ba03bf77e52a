/*
 * Implements the encoding-independent parts of BlockReader on top of peek, enter, readAny and
 * closeBlock. leave skips the rest of the current block and closes it. skip discards one value or
 * one whole nested block. fail and noteMismatch build messages prefixed by where().
 */
#include "host/blocks/reader.h"

namespace host::blocks {

void BlockReader::leave() {
  if (depth() == 0) return;
  for (;;) {
    switch (peek()) {
      case Next::EndOfBlock:
        // Hitting the end of input or an error returns without closing the block.
        closeBlock();
        return;
      case Next::Value:
      case Next::Block:
        skip();
        break;
      case Next::EndOfInput:
      case Next::Error:
        return;
    }
  }
}

void BlockReader::skip() {
  switch (peek()) {
    case Next::Value: {
      Value ignored;
      readAny(ignored);
      break;
    }
    case Next::Block:
      if (enter()) leave();
      break;
    default:
      break;
  }
}

bool BlockReader::fail(const std::string &what) {
  // Only the first failure is kept. fail always returns false, so callers can return its result
  // directly.
  if (error_.empty()) error_ = where() + ": " + what;
  return false;
}

void BlockReader::noteMismatch(ValueType want, const std::string &found) {
  mismatch_ = where() + ": expected " + describeType(want) + ", found " + found;
}

}  // namespace host::blocks

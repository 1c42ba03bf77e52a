/*
 * Checks each writer call against the open-block depth before handing it to the encoding's hook,
 * and keeps only the first error. finish yields bytes only if every block was closed and no call
 * failed.
 */
#include "host/blocks/writer.h"

namespace host::blocks {

void BlockWriter::begin(LWID id, std::string_view token) {
  // The begin is refused and depth_ is left unchanged.
  if (depth_ == kMaxDepth) {
    fail("cannot begin block '" + std::string(token) + "': blocks nest at most " +
         std::to_string(kMaxDepth) + " levels deep");
    return;
  }
  ++depth_;
  doBegin(id, token);
}

void BlockWriter::write(const Value &value) {
  if (depth_ == 0) {
    fail(std::string("cannot write ") + describeType(typeOf(value)) + " outside any block");
    return;
  }
  doWrite(value);
}

void BlockWriter::end() {
  if (depth_ == 0) {
    fail("cannot end a block: none is open");
    return;
  }
  --depth_;
  doEnd();
}

bool BlockWriter::finish(std::string &bytes) {
  if (depth_ != 0) {
    fail(std::to_string(depth_) + " block(s) still open at the end of writing");
  }
  // Any earlier error, including the unclosed-block one just recorded, keeps doFinish from running
  // and leaves bytes untouched.
  if (!error_.empty()) return false;
  bytes = doFinish();
  return true;
}

void BlockWriter::fail(const std::string &what) {
  if (error_.empty()) error_ = what;
}

}  // namespace host::blocks

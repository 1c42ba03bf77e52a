/*
 * Exposes a BlockWriter through the LWSaveState callback record. The constructor builds the writer
 * for the encoding and fills the record with functions that cast writeData back to the Session.
 * Each callback first asks usable whether writing is unfinished and its pointer non-null, and
 * keeps the first misuse in ownError. finish refuses to produce bytes while ownError is set.
 * finishToFile writes the finished bytes and records a failed write in ownError.
 */
#include "host/blocks/save_state.h"

#include <stdexcept>

#include "host/output_file.h"

namespace host::blocks {

struct SaveState::Session {
  Encoding encoding;
  std::unique_ptr<BlockWriter> writer;
  std::string ownError;  // misuse the writer cannot see, and file errors
  bool finished = false;
  LWSaveState record{};

  const std::string &error() const { return ownError.empty() ? writer->error() : ownError; }
  void fail(const std::string &what) {
    if (ownError.empty()) ownError = what;
  }
  // Whether a call may go on; records why not.
  bool usable(const char *call, const void *pointer) {
    if (finished) {
      fail(std::string(call) + " called after writing finished");
    } else if (!pointer) {
      fail(std::string(call) + " called with a null pointer");
    }
    // Only the first misuse is recorded, through fail, but every later misuse is still refused.
    return !finished && pointer;
  }
};

namespace {

using Session = SaveState::Session;

Session &session(void *data) {
  return *static_cast<Session *>(data);
}

template <typename C>
void writeValues(void *data, const C *values, int count) {
  Session &s = session(data);
  // A count of 0 returns before the pointer is checked, so a null pointer with no values is
  // accepted silently.
  if (count == 0 || !s.usable("write", values)) return;
  if (count < 0) {
    s.fail("write called with a negative count");
    return;
  }
  for (int i = 0; i < count; ++i) s.writer->write(Value(values[i]));
}

void writeString(void *data, const char *text) {
  Session &s = session(data);
  if (s.usable("writeStr", text)) s.writer->write(Value(std::string(text)));
}

void beginBlock(void *data, const LWBlockIdent *ident, int /*leaf: decided by the content*/) {
  Session &s = session(data);
  // A null token is passed to the writer as an empty one.
  if (s.usable("beginBlk", ident)) s.writer->begin(ident->id, ident->token ? ident->token : "");
}

void endBlock(void *data) {
  Session &s = session(data);
  // &s is never null, so only the finished check applies here.
  if (s.usable("endBlk", &s)) s.writer->end();
}

int depth(void *data) {
  return session(data).writer->depth();
}

}  // namespace

SaveState::SaveState(Encoding encoding) : session_(std::make_unique<Session>()) {
  Session &s = *session_;
  s.encoding = encoding;
  s.writer = makeWriter(encoding);
  LWSaveState &r = s.record;
  r.ioMode = ioMode(encoding);
  r.writeData = &s;
  r.writeU1 = writeValues<uint8_t>;
  r.writeI2 = writeValues<int16_t>;
  r.writeU4 = writeValues<uint32_t>;
  r.writeFP = writeValues<float>;
  r.writeDP = writeValues<double>;
  r.writeStr = writeString;
  r.beginBlk = beginBlock;
  r.endBlk = endBlock;
  r.depth = depth;
}

SaveState::SaveState(SaveState &&) noexcept = default;
SaveState &SaveState::operator=(SaveState &&) noexcept = default;
SaveState::~SaveState() = default;

LWSaveState *SaveState::record() {
  return &session_->record;
}
Encoding SaveState::encoding() const {
  return session_->encoding;
}
const std::string &SaveState::lastError() const {
  return session_->error();
}

bool SaveState::finish(std::string &bytes) {
  Session &s = *session_;
  // A second call records the misuse, and the check below then returns false. Errors inside the
  // writer are left to the writer's own finish to report.
  if (s.finished) s.fail("finish called twice");
  if (!s.ownError.empty()) return false;
  s.finished = true;
  return s.writer->finish(bytes);
}

bool SaveState::finishToFile(const std::string &path) {
  std::string bytes;
  if (!finish(bytes)) return false;
  try {
    writeWhole(path, bytes);
  } catch (const std::runtime_error &error) {
    session_->fail(error.what());
    return false;
  }
  return true;
}

}  // namespace host::blocks

#include "host/blocks/load_state.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

#include "host/blocks/vocabulary.h"

namespace host::blocks {

struct LoadState::Session {
  std::string bytes;
  Encoding encoding = Encoding::Text;
  std::unique_ptr<BlockReader> reader;
  std::string fileError;  // the input could not be had at all
  std::vector<std::string> mismatches;
  LWLoadState record{};

  const std::string &error() const { return fileError.empty() ? reader->error() : fileError; }
  bool failed() const { return !fileError.empty() || reader->failed(); }

  // After a read came up short: keeps the reason when a value of another type
  // stopped it (rather than the end of the block).
  void noteShortRead() {
    if (failed() || reader->peek() != BlockReader::Next::Value) return;
    if (mismatches.size() < kMaxMismatches) mismatches.push_back(reader->mismatch());
  }
};

namespace {

using Session = LoadState::Session;

Session &session(void *data) {
  return *static_cast<Session *>(data);
}

template <typename C, ValueType T>
int readValues(void *data, C *values, int count) {
  Session &s = session(data);
  if (!values || count <= 0 || s.failed()) return 0;
  int n = 0;
  for (Value value; n < count; ++n) {
    if (!s.reader->read(T, value)) {
      s.noteShortRead();
      break;
    }
    values[n] = std::get<C>(value);
  }
  return n;
}

int readString(void *data, char *buffer, int max) {
  Session &s = session(data);
  if (buffer && max > 0) buffer[0] = '\0';
  Value value;
  if (s.failed() || !s.reader->read(ValueType::Str, value)) {
    s.noteShortRead();
    return -1;
  }
  const std::string &text = std::get<std::string>(value);
  if (buffer && max > 0) {
    size_t copied = std::min(text.size(), static_cast<size_t>(max) - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
  }
  return static_cast<int>(std::min(text.size(), static_cast<size_t>(INT_MAX)));
}

LWID findBlock(void *data, const LWBlockIdent *list) {
  Session &s = session(data);
  if (!list || s.failed()) return 0;
  BlockReader &reader = *s.reader;
  for (;;) {
    switch (reader.peek()) {
      case BlockReader::Next::Block:
        if (LWID id = matchIdent(list, reader.head())) return reader.enter() ? id : 0;
        reader.skip();
        break;
      case BlockReader::Next::Value:
        reader.skip();
        break;
      default:
        return 0;
    }
  }
}

void endBlock(void *data) {
  Session &s = session(data);
  if (!s.failed()) s.reader->leave();
}

int depth(void *data) {
  return session(data).reader->depth();
}

std::unique_ptr<Session> makeSession(std::string bytes, std::string sourceName,
                                     std::optional<Encoding> encoding) {
  auto s = std::make_unique<Session>();
  s->bytes = std::move(bytes);
  s->encoding = encoding ? *encoding : detectEncoding(s->bytes);
  s->reader = makeReader(s->bytes, std::move(sourceName), s->encoding);
  LWLoadState &r = s->record;
  r.ioMode = ioMode(s->encoding);
  r.readData = s.get();
  r.readU1 = readValues<uint8_t, ValueType::U1>;
  r.readI2 = readValues<int16_t, ValueType::I2>;
  r.readU4 = readValues<uint32_t, ValueType::U4>;
  r.readFP = readValues<float, ValueType::FP>;
  r.readDP = readValues<double, ValueType::DP>;
  r.readStr = readString;
  r.findBlk = findBlock;
  r.endBlk = endBlock;
  r.depth = depth;
  return s;
}

// Reads a whole file, refusing sizes past the limit before allocating.
std::string readFile(const std::string &path, std::string &error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = path + ": cannot open the file for reading";
    return {};
  }
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<unsigned long long>(size) > LoadState::kMaxFileSize) {
    error = path + ": file of " + std::to_string(size) + " bytes is larger than the limit of " +
            std::to_string(LoadState::kMaxFileSize) + " bytes";
    return {};
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    error = path + ": cannot read the file";
    return {};
  }
  return bytes;
}

}  // namespace

LoadState::LoadState(std::string bytes, std::string sourceName, std::optional<Encoding> encoding)
    : session_(makeSession(std::move(bytes), std::move(sourceName), encoding)) {}

LoadState::LoadState(std::unique_ptr<Session> session) : session_(std::move(session)) {}

LoadState LoadState::fromFile(const std::string &path, std::optional<Encoding> encoding) {
  std::string error;
  std::string bytes = readFile(path, error);
  auto s = makeSession(std::move(bytes), path, encoding);
  s->fileError = std::move(error);
  return LoadState(std::move(s));
}

LoadState::LoadState(LoadState &&) noexcept = default;
LoadState &LoadState::operator=(LoadState &&) noexcept = default;
LoadState::~LoadState() = default;

LWLoadState *LoadState::record() {
  return &session_->record;
}
Encoding LoadState::encoding() const {
  return session_->encoding;
}
const std::string &LoadState::lastError() const {
  return session_->error();
}
const std::vector<std::string> &LoadState::mismatches() const {
  return session_->mismatches;
}

}  // namespace host::blocks

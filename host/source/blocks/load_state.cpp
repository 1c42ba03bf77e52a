/*
 * Exposes a BlockReader through the LWLoadState callback record. makeSession chooses the encoding,
 * builds the reader and fills the record with functions whose readData points back at the Session.
 * findBlk enters known blocks and notes skipped ones, the read functions note short or mistyped
 * reads, and endBlk leaves the block. Problems stop at kMaxProblems. A type mismatch waits in
 * pending until the next findBlk, endBlk or finish, so a successful retry with another type
 * discards it. Helpers outside the class recognise a session's record by its findBlk pointer.
 */
#include "host/blocks/load_state.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "host/blocks/text_reader.h"
#include "host/blocks/vocabulary.h"
#include "host/suggest.h"

namespace host::blocks {

struct LoadState::Session {
  std::string bytes;
  Encoding encoding = Encoding::Text;
  std::unique_ptr<BlockReader> reader;
  const TextReader *text = nullptr;  // the reader, when it reads text
  std::string fileError;             // the input could not be had at all
  std::vector<std::string> mismatches;
  // The callback table handed out by record(). makeSession fills it, and its readData points at
  // this Session.
  LWLoadState record{};

  // A block entered through findBlk: its name and the values read from it.
  struct Level {
    std::string name;
    // Counts the values taken since the block was entered. noteShortRead uses it to tell an empty
    // block from one that was read to its end.
    int valuesRead = 0;
  };
  std::vector<Level> levels;
  std::vector<std::string> places;   // by line; see setPlaces
  std::vector<std::string> readers;  // who reads, innermost last
  std::vector<std::string> problems;
  // noteUnread returns early when full, so its add always appends. That makes problems.size() - 1
  // the new entry, and the indices grow in order, which binary_search in passedOver relies on.
  std::vector<size_t> passedOver;  // indices into problems, ascending
  // A skipped block's "did you mean" is worked out only when someone reads
  // the problems: most loads never do, and the comparison of names is the
  // dearest part of noting a block.
  struct Suggestion {
    size_t problem;  // index into problems; its text lacks the closing ")"
    std::string name;
    std::vector<std::string> known;
  };
  std::vector<Suggestion> suggestions;
  // A value of the wrong type that a later read of another type may still
  // take (code that tries one type after another).
  std::string pending;

  // A failure to get the file at all takes precedence over the reader's error.
  const std::string &error() const { return fileError.empty() ? reader->error() : fileError; }
  bool failed() const { return !fileError.empty() || reader->failed(); }

  std::string place() const {
    if (text && !places.empty()) {
      for (size_t line = std::min(text->line(), places.size()); line > 0; --line) {
        if (!places[line - 1].empty()) return places[line - 1];
      }
    }
    return reader->where();
  }
  std::string who() const { return readers.empty() ? "the reader" : readers.back(); }
  std::string subject() const { return levels.empty() ? "the data" : levels.back().name; }

  bool full() const { return problems.size() >= kMaxProblems; }
  void add(std::string problem) {
    if (!full()) problems.push_back(std::move(problem));
  }
  // A pending mismatch becomes a problem only when the reader moves to a block boundary or
  // finishes. A successful read of any type clears it first, through tookValues.
  void commitPending() {
    if (!pending.empty()) add(std::move(pending));
    pending.clear();
  }
  void tookValues(int count) {
    pending.clear();
    if (!levels.empty()) levels.back().valuesRead += count;
  }
  // Leaves the levels the reader has left.
  void syncLevels() {
    while (levels.size() > static_cast<size_t>(reader->depth())) levels.pop_back();
  }

  // After a read came up short: keeps the reason when a value of another type
  // stopped it (rather than the end of the block), and notes a block that
  // holds fewer values than the reader asked for.
  void noteShortRead(ValueType want, int got, int asked) {
    // Nothing is noted once the input has failed, since that error is already reported.
    if (failed()) return;
    const BlockReader::Next next = reader->peek();
    const std::string wanted =
        asked == 1 ? describeType(want) : std::to_string(asked) + " " + typeName(want) + " values";
    // A value of another type may still be taken by a read of a different type, so it stays
    // pending. The text after ", found " (8 characters) in the mismatch becomes what the block
    // holds: for example, "an f32 value".
    if (next == BlockReader::Next::Value) {
      if (mismatches.size() < kMaxMismatches) mismatches.push_back(reader->mismatch());
      const std::string &mismatch = reader->mismatch();
      const size_t found = mismatch.rfind(", found ");
      const std::string what =
          found == std::string::npos ? std::string("another value") : mismatch.substr(found + 8);
      pending = place() + ": " + subject() + " holds " + what + " (" + who() + " reads " + wanted +
                " here)";
    } else if (next == BlockReader::Next::EndOfBlock && !levels.empty()) {
      // A partial read that hit the block end is recorded at once. A read that got nothing is
      // noted only if the block gave no values at all. A loop that reads a block until it runs dry
      // therefore leaves no problem.
      if (got > 0) {
        add(place() + ": " + subject() + " holds " + std::to_string(got) + " value" +
            (got == 1 ? "" : "s") + " (" + who() + " reads " + wanted + " here)");
      } else if (levels.back().valuesRead == 0) {
        pending = place() + ": " + subject() + " holds no value (" + who() + " reads " + wanted +
                  " here)";
      }
    }
  }

  // A block that findBlk passed over: the reader does not know it.
  void noteUnread(const LWBlockIdent *list) {
    if (full()) return;
    const BlockHead &head = reader->head();
    std::string name = head.token;
    // The name falls back first to fallbackToken for the id, then to "$" with eight hex digits of
    // the id.
    if (name.empty()) name = fallbackToken(head.id);
    if (name.empty()) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(head.id));
      name = hex;
    }
    std::vector<std::string> known;
    // The list ends at the first entry whose id is 0. An entry without a token is shown by idText
    // of its id.
    for (const LWBlockIdent *entry = list; entry->id; ++entry) {
      known.push_back(entry->token ? entry->token : idText(entry->id));
    }
    add(place() + ": block " + name + " is not read by " + who() + " (it reads " +
        joinNames(known));
    passedOver.push_back(problems.size() - 1);
    suggestions.push_back({problems.size() - 1, std::move(name), std::move(known)});
  }

  // Closes each skipped-block note with an optional suggestion and the ")", then clears
  // suggestions so a second call appends nothing. problems() calls this, so reading the problems
  // completes these texts.
  const std::vector<std::string> &finishedProblems() {
    for (const Suggestion &s : suggestions) {
      const std::string close = closestName(s.name, s.known);
      if (!close.empty()) problems[s.problem] += "; did you mean " + close + "?";
      problems[s.problem] += ")";
    }
    suggestions.clear();
    return problems;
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
  // A null buffer, a count of 0 or less, or a failed session returns 0 without noting anything.
  // std::get<C> relies on read producing the C alternative for T.
  if (!values || count <= 0 || s.failed()) return 0;
  int n = 0;
  for (Value value; n < count; ++n) {
    if (!s.reader->read(T, value)) {
      s.noteShortRead(T, n, count);
      break;
    }
    values[n] = std::get<C>(value);
  }
  // After a partial read, tookValues also clears any pending note that noteShortRead set just
  // above. Only a read that took nothing leaves a mismatch pending.
  if (n > 0) s.tookValues(n);
  return n;
}

// Returns -1 on failure, leaving an empty string in the buffer. Otherwise it copies at most max -
// 1 bytes plus a terminator and returns the full length, clamped to INT_MAX. For example, "hello"
// with max 4 fills "hel" and returns 5, so the caller can see the cut.
int readString(void *data, char *buffer, int max) {
  Session &s = session(data);
  if (buffer && max > 0) buffer[0] = '\0';
  Value value;
  if (s.failed() || !s.reader->read(ValueType::Str, value)) {
    s.noteShortRead(ValueType::Str, 0, 1);
    return -1;
  }
  s.tookValues(1);
  const std::string &text = std::get<std::string>(value);
  if (buffer && max > 0) {
    size_t copied = std::min(text.size(), static_cast<size_t>(max) - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
  }
  return static_cast<int>(std::min(text.size(), static_cast<size_t>(INT_MAX)));
}

// Commits any pending mismatch, then walks forward. It steps over loose values and over blocks not
// in the list, noting each such block, until a listed block is entered. It returns 0 at the end of
// the block, at the end of the input or on error, without leaving the current block.
LWID findBlock(void *data, const LWBlockIdent *list) {
  Session &s = session(data);
  s.commitPending();
  if (!list || s.failed()) return 0;
  BlockReader &reader = *s.reader;
  for (;;) {
    switch (reader.peek()) {
      case BlockReader::Next::Block:
        if (LWID id = matchIdent(list, reader.head())) {
          std::string name = reader.head().token;
          // A token from the list is preferred over the one in the data, and the last matching
          // entry wins. idText is used only when neither gives a name.
          for (const LWBlockIdent *entry = list; entry->id; ++entry) {
            if (entry->id == id && entry->token) name = entry->token;
          }
          if (name.empty()) name = idText(id);
          if (!reader.enter()) return 0;
          s.syncLevels();
          s.levels.push_back({std::move(name), 0});
          return id;
        }
        s.noteUnread(list);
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

// leave is skipped after a failure, but the levels are still synced to the reader's depth.
void endBlock(void *data) {
  Session &s = session(data);
  s.commitPending();
  if (!s.failed()) s.reader->leave();
  s.syncLevels();
}

int depth(void *data) {
  return session(data).reader->depth();
}

// The reader views s->bytes, so the bytes are moved into the session before the reader is made.
// The session stays on the heap, so readData keeps pointing at it when the owning LoadState moves.
// text is non-null only when the reader reads text.
std::unique_ptr<Session> makeSession(std::string bytes, std::string sourceName,
                                     std::optional<Encoding> encoding) {
  auto s = std::make_unique<Session>();
  s->bytes = std::move(bytes);
  s->encoding = encoding ? *encoding : detectEncoding(s->bytes);
  s->reader = makeReader(s->bytes, std::move(sourceName), s->encoding);
  s->text = dynamic_cast<const TextReader *>(s->reader.get());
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
  // Opening at the end makes tellg report the size, so an oversized file is refused before the
  // buffer is allocated. A negative tellg, which means failure, is refused the same way.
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
  // Rewinds from the end, where ate left the stream, so the whole file is read.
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

// A session is built even when the file could not be read, using empty bytes. fileError makes
// failed() true, so every callback then reads nothing, and lastError() reports the file problem.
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

void LoadState::setPlaces(std::vector<std::string> byLine) {
  session_->places = std::move(byLine);
}

void LoadState::setReader(std::string who) {
  session_->readers.push_back(std::move(who));
}

const std::vector<std::string> &LoadState::problems() const {
  return session_->finishedProblems();
}

// Tells whether the problem at this index is a passed-over block. passedOver holds ascending
// indices, so binary_search applies.
bool LoadState::passedOver(size_t index) const {
  const std::vector<size_t> &indices = session_->passedOver;
  return std::binary_search(indices.begin(), indices.end(), index);
}

// Commits a mismatch still pending after the last read.
void LoadState::finish() {
  session_->commitPending();
}

namespace {

// Only records made by makeSession carry this file's findBlock. For any other record this returns
// null, and placeOf, reportProblem and ReaderLabel then do nothing.
LoadState::Session *sessionOf(const LWLoadState &state) {
  return state.findBlk == findBlock ? static_cast<LoadState::Session *>(state.readData) : nullptr;
}

}  // namespace

std::string placeOf(const LWLoadState &state) {
  const LoadState::Session *s = sessionOf(state);
  return s ? s->place() : std::string();
}

void reportProblem(const LWLoadState &state, const std::string &problem) {
  if (LoadState::Session *s = sessionOf(state)) {
    // A report from the caller replaces a pending mismatch instead of adding to it.
    s->pending.clear();
    s->add(problem);
  }
}

// Pushes a reader label for the lifetime of the object, and the destructor pops it. who()
// therefore names the innermost label.
ReaderLabel::ReaderLabel(const LWLoadState &state, std::string who) : session_(sessionOf(state)) {
  if (session_) session_->readers.push_back(std::move(who));
}

ReaderLabel::~ReaderLabel() {
  if (session_ && !session_->readers.empty()) session_->readers.pop_back();
}

}  // namespace host::blocks

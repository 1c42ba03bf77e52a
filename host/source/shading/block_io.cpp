/*
 * Moves blocks between memory and the SDK's load and save records. Reading re-encodes the blocks
 * as text, noting the source place of each line, and runs the caller's reader over a LoadState
 * built on those bytes. Writing runs the caller over a binary SaveState behind a NamingSaveState
 * wrapper. It then decodes the bytes back into blocks and restores each block's token from the
 * wrapper's record of beginBlk calls. This token restoration relies on the decoded blocks, taken
 * depth-first, coming in the same order their beginBlk calls were made.
 */
#include "block_io.h"

#include "host/blocks/load_state.h"
#include "host/blocks/save_state.h"
#include "host/blocks/text_writer.h"
#include "host/blocks/tree.h"
#include "host/blocks/vocabulary.h"

namespace host::shading {
namespace {

// A save state that passes every call on to another and notes the token
// each block was written with, in order, so that blocks written in the
// binary encoding (which keeps only ids) get their tokens back.
struct NamingSaveState {
  // The record handed to the writer; wrap points its writeData at this struct.
  LWSaveState record{};
  const LWSaveState *inner = nullptr;
  std::vector<std::string> tokens;  // of every beginBlk, in call order
};

// Recovers the wrapper from the writeData that wrap set.
NamingSaveState &naming(void *data) {
  return *static_cast<NamingSaveState *>(data);
}

// One forwarder per value type; `Write` selects the matching member of the inner record.
template <class T, void (*LWSaveState::*Write)(void *, const T *, int)>
void forwardValues(void *data, const T *values, int count) {
  const LWSaveState &inner = *naming(data).inner;
  (inner.*Write)(inner.writeData, values, count);
}

void forwardText(void *data, const char *text) {
  const LWSaveState &inner = *naming(data).inner;
  inner.writeStr(inner.writeData, text);
}

void beginNamed(void *data, const LWBlockIdent *ident, int leaf) {
  NamingSaveState &s = naming(data);
  // A null token is recorded as an empty string so that the entry still takes its place in call
  // order.
  if (ident) s.tokens.push_back(ident->token ? ident->token : "");
  s.inner->beginBlk(s.inner->writeData, ident, leaf);
}

void forwardEnd(void *data) {
  const LWSaveState &inner = *naming(data).inner;
  inner.endBlk(inner.writeData);
}

int forwardDepth(void *data) {
  const LWSaveState &inner = *naming(data).inner;
  return inner.depth(inner.writeData);
}

// Must run before `s.record` is used. Since writeData points at `s`, the wrapper must stay at this
// address for as long as the record is in use. Copying ioMode lets the writer see the inner
// state's mode.
void wrap(NamingSaveState &s, const LWSaveState &inner) {
  s.inner = &inner;
  LWSaveState &r = s.record;
  r.ioMode = inner.ioMode;
  r.writeData = &s;
  r.writeU1 = forwardValues<uint8_t, &LWSaveState::writeU1>;
  r.writeI2 = forwardValues<int16_t, &LWSaveState::writeI2>;
  r.writeU4 = forwardValues<uint32_t, &LWSaveState::writeU4>;
  r.writeFP = forwardValues<float, &LWSaveState::writeFP>;
  r.writeDP = forwardValues<double, &LWSaveState::writeDP>;
  r.writeStr = forwardText;
  r.beginBlk = beginNamed;
  r.endBlk = forwardEnd;
  r.depth = forwardDepth;
}

// Gives the decoded blocks, in the order they were begun, the tokens they
// were written with; a block written without one keeps the spelling of its id.
void nameBlocks(std::vector<blocks::Block> &blocks, const std::vector<std::string> &tokens,
                std::size_t &next) {
  // Preorder, matching beginBlk order: a block takes the next token before its children take
  // theirs. For example, A{B, C{D}} with tokens a, b, c, d names A a, B b, C c and D d. A token
  // that fails isIdentifier leaves the block's decoded token as it is.
  for (blocks::Block &block : blocks) {
    if (next < tokens.size() && blocks::isIdentifier(tokens[next])) block.token = tokens[next];
    ++next;
    // Child blocks are moved out so the recursion can treat them as a list, then moved back into
    // the same item slots in the same order.
    std::vector<blocks::Block> nested;
    for (blocks::Item &item : block.items) {
      if (!item.isBlock()) continue;
      nested.push_back(std::move(item.block()));
    }
    nameBlocks(nested, tokens, next);
    std::size_t taken = 0;
    for (blocks::Item &item : block.items) {
      if (item.isBlock()) item.block() = std::move(nested[taken++]);
    }
  }
}

// The text encoding of `data`, noting for each line where the block that
// begins on it was read from.
void encodeNoting(const blocks::Block &block, blocks::TextWriter &writer,
                  std::vector<std::string> &places) {
  // `places` is indexed by line minus one and grows as needed; lines with no block of known origin
  // keep an empty entry.
  writer.begin(block.id, block.token);
  if (!block.where.empty()) {
    const std::size_t line = writer.line();
    if (places.size() < line) places.resize(line);
    places[line - 1] = block.where;
  }
  for (const blocks::Item &item : block.items) {
    if (item.isBlock()) {
      encodeNoting(item.block(), writer, places);
    } else {
      writer.write(item.value());
    }
  }
  writer.end();
}

}  // namespace

std::string readBlocks(const std::vector<blocks::Block> &data, const std::string &who,
                       const std::function<std::string(const LWLoadState &)> &read,
                       std::vector<std::string> *problems, std::vector<std::string> *passedOver) {
  const std::string source = who + " data";
  blocks::TextWriter writer;
  std::vector<std::string> places;
  for (const blocks::Block &block : data) encodeNoting(block, writer, places);
  std::string bytes;
  // An encoding failure is reported before any reading starts, prefixed with the source name.
  if (!writer.finish(bytes)) return source + ": " + writer.error();
  blocks::LoadState state(std::move(bytes), source, blocks::Encoding::Text);
  state.setPlaces(std::move(places));
  state.setReader(who);
  // The reader's own error wins; the state's error is used only when the reader returned none.
  std::string error = read(*state.record());
  if (error.empty() && state.failed()) error = state.lastError();
  state.finish();
  const std::vector<std::string> &found = state.problems();
  for (std::size_t i = 0; i < found.size(); ++i) {
    // With `passedOver`, such problems go there instead; without it, they fall through to
    // `problems` like the rest.
    if (passedOver && state.passedOver(i)) {
      passedOver->push_back(found[i]);
      continue;
    }
    if (!problems) continue;
    // An error whose text contains a reported problem is dropped so that the same fault is not
    // given twice. This happens only when `problems` is given.
    if (!error.empty() && error.find(found[i]) != std::string::npos) error.clear();
    problems->push_back(found[i]);
  }
  return error;
}

std::string writeBlocks(std::vector<blocks::Block> &data,
                        const std::function<std::string(const LWSaveState &)> &write) {
  // The binary encoding keeps only block ids, which is why the wrapper records the tokens.
  blocks::SaveState state(blocks::Encoding::Binary);
  NamingSaveState named;
  wrap(named, *state.record());
  std::string error = write(named.record);
  // A writer error returns before finish, so `data` is left untouched.
  if (!error.empty()) return error;
  std::string bytes;
  if (!state.finish(bytes)) {
    // A finish failure that carries no message is reported as blocks left open.
    return state.lastError().empty() ? "blocks left open" : state.lastError();
  }
  blocks::Decoded decoded = blocks::decodeBlocks(bytes, "saved data");
  if (!decoded.ok()) return decoded.error;
  std::size_t next = 0;
  nameBlocks(decoded.blocks, named.tokens, next);
  data = std::move(decoded.blocks);
  return {};
}

}  // namespace host::shading

#include "block_io.h"

#include "host/blocks/load_state.h"
#include "host/blocks/save_state.h"
#include "host/blocks/tree.h"
#include "host/blocks/vocabulary.h"

namespace host::shading {
namespace {

// A save state that passes every call on to another and notes the token
// each block id was written with, so that blocks written in the binary
// encoding (which keeps only ids) get their tokens back.
struct NamingSaveState {
  LWSaveState record{};
  const LWSaveState *inner = nullptr;
  blocks::Vocabulary names;
};

NamingSaveState &naming(void *data) {
  return *static_cast<NamingSaveState *>(data);
}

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
  if (ident && ident->token) s.names.add(ident->id, ident->token);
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

}  // namespace

std::string readBlocks(const std::vector<blocks::Block> &data, const std::string &source,
                       const std::function<std::string(const LWLoadState &)> &read) {
  std::string bytes;
  std::string error = blocks::encodeBlocks(data, blocks::Encoding::Text, bytes);
  if (!error.empty()) return source + ": " + error;
  blocks::LoadState state(std::move(bytes), source, blocks::Encoding::Text);
  error = read(*state.record());
  if (error.empty() && state.failed()) error = state.lastError();
  return error;
}

std::string writeBlocks(std::vector<blocks::Block> &data,
                        const std::function<std::string(const LWSaveState &)> &write) {
  blocks::SaveState state(blocks::Encoding::Binary);
  NamingSaveState named;
  wrap(named, *state.record());
  std::string error = write(named.record);
  if (!error.empty()) return error;
  std::string bytes;
  if (!state.finish(bytes)) {
    return state.lastError().empty() ? "blocks left open" : state.lastError();
  }
  blocks::Decoded decoded = blocks::decodeBlocks(bytes, "saved data", named.names);
  if (!decoded.ok()) return decoded.error;
  data = std::move(decoded.blocks);
  return {};
}

}  // namespace host::shading

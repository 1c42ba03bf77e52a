// "LWVParmFuncs 2" over the current scene's parameters. Load and save go
// through the state records' own functions, exactly as a plug-in's would, so
// they work in any block file of either encoding.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/blocks/vocabulary.h"
#include "service_tables.h"

namespace host::services {
namespace {

using blocks::makeId;
using scene::Parameter;

// 'VALU' holds the constants; each 'ENVL' holds a dimension index and then one 'KEYF' (time,
// value) block per key. Each ident table ends with {0, nullptr} as findBlk's terminator.
constexpr LWID kValue = makeId("VALU");
constexpr LWID kEnvelope = makeId("ENVL");
constexpr LWID kKey = makeId("KEYF");
const LWBlockIdent kParameterBlocks[] = {{kValue, "Value"}, {kEnvelope, "Envelope"}, {0, nullptr}};
const LWBlockIdent kKeyBlocks[] = {{kKey, "Key"}, {0, nullptr}};
const LWBlockIdent kValueIdent = kParameterBlocks[0];
const LWBlockIdent kEnvelopeIdent = kParameterBlocks[1];
const LWBlockIdent kKeyIdent = kKeyBlocks[0];

scene::Parameters &parameters() {
  return currentScene().parameters();
}

Parameter *parameterOf(LWVParmID id) {
  return parameters().find(toHandle(id));
}

// A null name creates nothing and returns a null id.
LWVParmID create(int type, const char *name, LWChanGroupID group) {
  if (!name) return nullptr;
  Parameter *created = parameters().create(type, name, toHandle(group));
  return created ? toId<LWVParmID>(created->handle) : nullptr;
}

void destroy(LWVParmID id) {
  parameters().destroy(toHandle(id));
}

int type(LWVParmID id) {
  const Parameter *found = parameterOf(id);
  return found ? found->type : 0;
}

void setVal(LWVParmID id, LWTime time, const double *values) {
  if (Parameter *found = parameterOf(id); found && values) {
    parameters().setValue(*found, time, values);
  }
}

void setKey(LWVParmID id, LWTime time, const double *values) {
  if (Parameter *found = parameterOf(id); found && values) {
    parameters().setKey(*found, time, values);
  }
}

int getVal(LWVParmID id, LWTime time, double *values) {
  const Parameter *found = parameterOf(id);
  return found && values ? parameters().value(*found, time, values) : 0;
}

int isAnimated(LWVParmID id) {
  const Parameter *found = parameterOf(id);
  return found && found->animated() ? 1 : 0;
}

LWEnvelopeID envelope(LWVParmID id, int index) {
  const Parameter *found = parameterOf(id);
  const scene::Envelope *e = found ? parameters().envelope(*found, index) : nullptr;
  return e ? toId<LWEnvelopeID>(e->handle) : nullptr;
}

int copy(LWVParmID to, LWVParmID from) {
  Parameter *target = parameterOf(to);
  const Parameter *source = parameterOf(from);
  // Returns 0 on success and 1 when either parameter is unknown or the copy fails.
  return target && source && parameters().copy(*target, *source) ? 0 : 1;
}

// The text is kept in a thread-local string, so the returned pointer stays valid until the next
// failure on the same thread.
LWError failure(const char *text) {
  thread_local std::string message;
  message = text;
  return message.c_str();
}

// Writes a leaf block holding `n` doubles.
void writeBlock(const LWSaveState *s, const LWBlockIdent &ident, const double *values, int n) {
  s->beginBlk(s->writeData, &ident, 1);
  s->writeDP(s->writeData, values, n);
  s->endBlk(s->writeData);
}

// For example, a 3-dimensional parameter animated only in dimension 1 is written as VALU(3
// doubles), then ENVL{1, KEYF(t, v)...}. Dimensions without an envelope get no 'ENVL' block.
LWError save(LWVParmID id, const LWSaveState *s) {
  const Parameter *found = parameterOf(id);
  if (!found || !s) return failure("no such parameter or state");
  writeBlock(s, kValueIdent, found->constant.data(), found->dimension());
  for (int i = 0; i < found->dimension(); ++i) {
    const scene::Envelope *e = parameters().envelope(*found, i);
    if (!e) continue;
    s->beginBlk(s->writeData, &kEnvelopeIdent, 0);
    const uint32_t index = static_cast<uint32_t>(i);
    s->writeU4(s->writeData, &index, 1);
    for (const scene::EnvelopeKey &key : e->keys) {
      const double pair[2] = {key.time, key.value};
      writeBlock(s, kKeyIdent, pair, 2);
    }
    s->endBlk(s->writeData);
  }
  return nullptr;
}

using Keys = std::vector<std::pair<double, double>>;

// The keys of one 'ENVL' block; its index is read first.
std::pair<uint32_t, Keys> readEnvelope(const LWLoadState *s) {
  // Starts out of range, so if readU4 leaves it unwritten, load's bounds check rejects the index
  // and drops these keys.
  uint32_t index = UINT32_MAX;
  s->readU4(s->readData, &index, 1);
  Keys keys;
  // Stops at the first block that is not a 'KEYF'. A key that reads fewer than two doubles is
  // skipped, but its block is still closed.
  while (s->findBlk(s->readData, kKeyBlocks) == kKey) {
    double pair[2];
    if (s->readDP(s->readData, pair, 2) == 2) keys.emplace_back(pair[0], pair[1]);
    s->endBlk(s->readData);
  }
  return {index, std::move(keys)};
}

// A loaded animation replaces the parameter's; a value without keys in the
// file holds its constant.
void applyKeys(Parameter &p, const std::map<uint32_t, Keys> &loaded) {
  // All keys are dropped, then one key at time 0 is set from the constants. After that, each
  // dimension that has loaded keys gets its envelope's keys replaced by them.
  parameters().clearKeys(p);
  double values[3] = {p.constant[0], p.constant[1], p.constant[2]};
  parameters().setKey(p, 0.0, values);
  for (int i = 0; i < p.dimension(); ++i) {
    auto found = loaded.find(static_cast<uint32_t>(i));
    if (found == loaded.end()) continue;
    scene::Envelope *e = parameters().envelope(p, i);
    e->keys.clear();
    for (const auto &[time, value] : found->second) e->setValue(time, value);
  }
}

// Blocks may come in any order. Constants are overwritten only for as many values as were read, an
// 'ENVL' whose index is not below the dimension is dropped, and a later 'ENVL' with the same index
// replaces an earlier one. Keys are applied only after every block is read, so the time-0 key uses
// the final constants even when 'VALU' comes last.
LWError load(LWVParmID id, const LWLoadState *s) {
  Parameter *found = parameterOf(id);
  if (!found || !s) return failure("no such parameter or state");
  std::map<uint32_t, Keys> loaded;
  for (LWID block; (block = s->findBlk(s->readData, kParameterBlocks)) != 0;) {
    if (block == kValue) {
      double values[3];
      const int read = s->readDP(s->readData, values, found->dimension());
      for (int i = 0; i < read; ++i) found->constant[std::size_t(i)] = values[i];
    } else {
      auto [index, keys] = readEnvelope(s);
      if (index < uint32_t(found->dimension())) loaded[index] = std::move(keys);
    }
    s->endBlk(s->readData);
  }
  // A file with no usable 'ENVL' block changes only the constants and leaves the parameter's
  // current keys in place.
  if (!loaded.empty()) applyKeys(*found, loaded);
  return nullptr;
}

LWVParmFuncs table = {create,     destroy,  type, setVal, setKey, getVal,
                      isAnimated, envelope, copy, load,   save};

}  // namespace

LWVParmFuncs *vparmFuncsTable() {
  return &table;
}

}  // namespace host::services

// Thin callers of the host's load and save state records, as the graph's
// reader and writer use them.
#ifndef HOST_SOURCE_NODES_STATE_IO_H
#define HOST_SOURCE_NODES_STATE_IO_H

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <lwsdk/io.h>

namespace host::nodes {

class StateWriter {
 public:
  explicit StateWriter(const LWSaveState &state) : s_(state) {}

  void begin(LWID id, const char *token, bool leaf) {
    LWBlockIdent ident{id, token};
    s_.beginBlk(s_.writeData, &ident, leaf ? 1 : 0);
  }
  void end() { s_.endBlk(s_.writeData); }
  // Ends blocks until `level` blocks are open, or until ending one no longer
  // lowers the depth (a state that stopped after an error).
  void closeTo(int level) {
    for (int open = depth(); open > level; open = depth()) {
      end();
      if (depth() >= open) return;
    }
  }
  int depth() const { return s_.depth(s_.writeData); }
  void text(const std::string &value) { s_.writeStr(s_.writeData, value.c_str()); }
  void real(double value) { s_.writeDP(s_.writeData, &value, 1); }
  void whole(uint32_t value) { s_.writeU4(s_.writeData, &value, 1); }

 private:
  const LWSaveState &s_;
};

class StateReader {
 public:
  // Names longer than this are refused rather than cut.
  static constexpr int kMaxText = 1024;

  explicit StateReader(const LWLoadState &state) : s_(state) {}

  LWID find(const LWBlockIdent *list) { return s_.findBlk(s_.readData, list); }
  void end() { s_.endBlk(s_.readData); }
  // Leaves blocks until `level` blocks are entered, or until leaving one no
  // longer lowers the depth (a state that stopped at a fault of its input).
  void closeTo(int level) {
    for (int entered = depth(); entered > level; entered = depth()) {
      end();
      if (depth() >= entered) return;
    }
  }
  int depth() const { return s_.depth(s_.readData); }

  // The next value when it is a string of at most kMaxText - 1 bytes with no
  // zero byte: names travel as C strings, which would cut it there.
  std::optional<std::string> text() {
    char buffer[kMaxText];
    int length = s_.readStr(s_.readData, buffer, kMaxText);
    if (length < 0 || length >= kMaxText) return std::nullopt;
    if (std::strlen(buffer) != static_cast<std::size_t>(length)) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(length));
  }

  // The next value when it is a number of any type: writers store whole
  // numbers as u32, people write them bare.
  std::optional<double> number() {
    double real;
    if (s_.readDP(s_.readData, &real, 1) == 1) return real;
    uint32_t whole;
    if (s_.readU4(s_.readData, &whole, 1) == 1) return whole;
    int16_t small;
    if (s_.readI2(s_.readData, &small, 1) == 1) return small;
    float single;
    if (s_.readFP(s_.readData, &single, 1) == 1) return single;
    uint8_t byte;
    if (s_.readU1(s_.readData, &byte, 1) == 1) return byte;
    return std::nullopt;
  }

 private:
  const LWLoadState &s_;
};

}  // namespace host::nodes

#endif

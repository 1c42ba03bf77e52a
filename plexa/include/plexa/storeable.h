#ifndef PLEXA_STOREABLE_H
#define PLEXA_STOREABLE_H

// Loading and saving settings through the host's block states.

#include <cstdint>
#include <string>

#include <lwsdk/io.h>

namespace plexa {

// The buffer LoadState::readString reads into unless told otherwise.
constexpr int kStringReadSize = 1023;

// The longest text that readString(text, size) gives back whole: saving a
// longer one would silently lose its end at the next load.
constexpr std::size_t longestStoredText(int size = kStringReadSize) {
  return static_cast<std::size_t>(size - 1);
}

// Reads one instance's blocks through the host's load state. Built on the
// stack for one load call; owns nothing.
class LoadState {
 public:
  explicit LoadState(const LWLoadState *state) : state_(state) {}

  int readU1(std::uint8_t *values, int n = 1) { return count_ = state_->readU1(data(), values, n); }
  int readI2(std::int16_t *values, int n = 1) { return count_ = state_->readI2(data(), values, n); }
  int readU4(std::uint32_t *values, int n = 1) {
    return count_ = state_->readU4(data(), values, n);
  }
  int readFP(float *values, int n = 1) { return count_ = state_->readFP(data(), values, n); }
  int readDP(double *values, int n = 1) { return count_ = state_->readDP(data(), values, n); }
  // Reads a string of at most `max` - 1 bytes into `text`.
  void readString(std::string &text, int max = kStringReadSize);
  // True only when the stored byte is 1; anything else, or nothing, is false.
  bool readBool();

  LWID findBlock(const LWBlockIdent *list) { return state_->findBlk(data(), list); }
  void endBlock() { state_->endBlk(data()); }
  // Blocks entered and not yet left.
  int depth() const { return state_->depth(data()); }

  // The count returned by the last read.
  int lastCount() const { return count_; }
  const LWLoadState *host() const { return state_; }

 private:
  void *data() const { return state_->readData; }
  const LWLoadState *state_;
  int count_ = 0;
};

// Writes one instance's blocks through the host's save state.
class SaveState {
 public:
  explicit SaveState(const LWSaveState *state) : state_(state) {}

  void writeU1(const std::uint8_t *values, int n = 1) { state_->writeU1(data(), values, n); }
  void writeI2(const std::int16_t *values, int n = 1) { state_->writeI2(data(), values, n); }
  void writeU4(const std::uint32_t *values, int n = 1) { state_->writeU4(data(), values, n); }
  void writeFP(const float *values, int n = 1) { state_->writeFP(data(), values, n); }
  void writeDP(const double *values, int n = 1) { state_->writeDP(data(), values, n); }
  void writeString(const std::string &text) { state_->writeStr(data(), text.c_str()); }
  void writeBool(bool value);

  // Blocks are leaves unless they hold blocks of a nested Storeable.
  void beginBlock(const LWBlockIdent &ident, bool leaf = true) {
    state_->beginBlk(data(), &ident, leaf ? 1 : 0);
  }
  void endBlock() { state_->endBlk(data()); }

  const LWSaveState *host() const { return state_; }

 private:
  void *data() const { return state_->writeData; }
  const LWSaveState *state_;
};

// Anything that keeps settings in the scene. Returns null or an error text.
class Storeable {
 public:
  virtual LWError Load(LoadState &state) { return nullptr; }
  virtual LWError Save(SaveState &state) { return nullptr; }

 protected:
  ~Storeable() = default;
};

}  // namespace plexa

#endif

/*
 * Helpers on the load and save states: reading a string with a length cap, and storing a bool as
 * one byte.
 */
#include "plexa/storeable.h"

namespace plexa {

void LoadState::readString(std::string &text, int max) {
  char buffer[1025];
  // max is capped at the buffer size. The terminator forced at max - 1 then keeps the text to at
  // most max - 1 characters.
  if (max > static_cast<int>(sizeof buffer)) max = sizeof buffer;
  buffer[0] = '\0';
  count_ = state_->readStr(data(), buffer, max);
  buffer[max - 1] = '\0';
  text.assign(buffer);
}

bool LoadState::readBool() {
  std::uint8_t byte = 0;
  // Only the byte 1 reads as true; any other byte, or a failed read, gives false.
  return readU1(&byte) == 1 && byte == 1;
}

void SaveState::writeBool(bool value) {
  std::uint8_t byte = value ? 1 : 0;
  writeU1(&byte);
}

}  // namespace plexa

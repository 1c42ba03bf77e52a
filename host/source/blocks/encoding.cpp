#include "host/blocks/encoding.h"

#include "host/blocks/binary_reader.h"
#include "host/blocks/binary_writer.h"
#include "host/blocks/text_reader.h"
#include "host/blocks/text_writer.h"

namespace host::blocks {

Encoding detectEncoding(std::string_view bytes) {
  // The version's high byte (0) follows the magic: a text file may begin with
  // a block named LWBK, but never with a zero byte after it.
  bool binary = bytes.size() > kBinaryMagic.size() &&
                bytes.substr(0, kBinaryMagic.size()) == kBinaryMagic &&
                bytes[kBinaryMagic.size()] == '\0';
  return binary ? Encoding::Binary : Encoding::Text;
}

std::unique_ptr<BlockReader> makeReader(std::string_view bytes, std::string sourceName,
                                        Encoding encoding) {
  if (encoding == Encoding::Binary) return std::make_unique<BinaryReader>(bytes, sourceName);
  return std::make_unique<TextReader>(bytes, sourceName);
}

std::unique_ptr<BlockWriter> makeWriter(Encoding encoding) {
  if (encoding == Encoding::Binary) return std::make_unique<BinaryWriter>();
  return std::make_unique<TextWriter>();
}

int ioMode(Encoding encoding) {
  return encoding == Encoding::Binary ? LWIO_BINARY : LWIO_ASCII;
}

}  // namespace host::blocks

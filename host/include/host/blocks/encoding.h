// Choosing an encoding: detection from the first bytes, and the reader or
// writer for each.
#ifndef HOST_BLOCKS_ENCODING_H
#define HOST_BLOCKS_ENCODING_H

#include <memory>
#include <string>
#include <string_view>

#include "host/blocks/reader.h"
#include "host/blocks/writer.h"

namespace host::blocks {

enum class Encoding { Binary, Text };

// The first four bytes of every binary file.
inline constexpr std::string_view kBinaryMagic = "LWBK";

// Binary when `bytes` begins with kBinaryMagic and a zero byte (the start of
// the version), text otherwise.
Encoding detectEncoding(std::string_view bytes);

// A reader over `bytes`, which must outlive it.
std::unique_ptr<BlockReader> makeReader(std::string_view bytes, std::string sourceName,
                                        Encoding encoding);
std::unique_ptr<BlockWriter> makeWriter(Encoding encoding);

// The LWIO_BINARY / LWIO_ASCII mode of the host records.
int ioMode(Encoding encoding);

}  // namespace host::blocks

#endif

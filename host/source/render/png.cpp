/*
 * Encodes an Image as an 8-bit-per-channel RGB PNG in memory and writes it to a file. When built
 * with libpng, the rows go through libpng with its default compression. Otherwise encodeStoredPng
 * assembles the file itself: signature, IHDR, the rows as an uncompressed zlib stream cut into
 * IDAT chunks, and IEND, each chunk with a CRC-32. Both paths take their bytes from
 * Image::displayBytes and reject empty images.
 */
#include "host/render/png.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#ifdef HOST_HAVE_LIBPNG
#include <csetjmp>

#include <png.h>
#endif

#include "host/output_file.h"

namespace host::render {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Deflate's stored blocks carry at most 65535 bytes each.
constexpr std::size_t kMaxStoredBlock = 65535;
// Long streams are cut into IDAT chunks of this size; readers accept any.
constexpr std::size_t kMaxChunkData = std::size_t(1) << 20;

void checkNotEmpty(const Image &image) {
  // PNG allows no zero width or height, so neither encoder accepts one.
  if (image.width() == 0 || image.height() == 0) {
    throw std::invalid_argument("a PNG file cannot hold an empty image");
  }
}

const std::array<std::uint32_t, 256> &crcTable() {
  // The table is built once, on the first call, and shared by every later call.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

std::uint32_t crc32(const unsigned char *data, std::size_t size, std::uint32_t crc = 0) {
  const auto &table = crcTable();
  crc = ~crc;
  // The crc argument lets a checksum continue over more data; it is inverted on entry and on exit.
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

class Adler32 {
 public:
  void add(const unsigned char *data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      // Both sums are reduced after each byte, so they stay below 65521 and cannot overflow.
      a_ = (a_ + data[i]) % 65521;
      b_ = (b_ + a_) % 65521;
    }
  }
  std::uint32_t value() const { return (b_ << 16) | a_; }

 private:
  std::uint32_t a_ = 1, b_ = 0;
};

void putBigEndian(std::vector<unsigned char> &out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xff);
}

void putChunk(std::vector<unsigned char> &out, const char type[4], const unsigned char *data,
              std::size_t size) {
  putBigEndian(out, std::uint32_t(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  // The CRC covers the type and data, not the length in front of them.
  putBigEndian(out, crc32(out.data() + start, size + 4));
}

// The rows with their filter byte (0: none), as a zlib stream of stored
// deflate blocks.
std::vector<unsigned char> storedZlibStream(const Image &image) {
  const std::vector<unsigned char> rgb = image.displayBytes();
  const std::size_t rowBytes = std::size_t(image.width()) * 3;
  std::vector<unsigned char> raw;
  // Each row gets one filter byte in front, so a 100-pixel row takes 301 bytes.
  raw.reserve((rowBytes + 1) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + y * rowBytes, rgb.begin() + (y + 1) * rowBytes);
  }
  std::vector<unsigned char> stream{0x78, 0x01};  // deflate, 32K window, no dictionary
  // This allows five header bytes per stored block, plus slack for the zlib header and checksum.
  stream.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
  Adler32 adler;
  for (std::size_t at = 0; at < raw.size(); at += kMaxStoredBlock) {
    const std::size_t size = std::min(kMaxStoredBlock, raw.size() - at);
    const bool last = at + size == raw.size();
    // Only the block ending at raw's end is marked final; an empty raw would emit no block, which
    // checkNotEmpty rules out.
    stream.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00, padding to the byte
    stream.push_back(size & 0xff);
    stream.push_back(size >> 8);
    // LEN is little-endian, followed by NLEN, its ones' complement.
    stream.push_back(~size & 0xff);
    stream.push_back((~size >> 8) & 0xff);
    stream.insert(stream.end(), raw.begin() + at, raw.begin() + at + size);
    adler.add(raw.data() + at, size);
  }
  // The checksum covers the uncompressed rows and follows the last block in big-endian order.
  putBigEndian(stream, adler.value());
  return stream;
}

#ifdef HOST_HAVE_LIBPNG
void appendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto *out = static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
  bool failed = false;
  try {
    // Catching here keeps a C++ exception from unwinding through libpng; png_error reports the
    // failure in libpng's own way instead.
    out->insert(out->end(), data, data + size);
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// libpng jumps back to encodeWithLibpng's setjmp once this returns.
void keepMessage(png_structp png, png_const_charp message) {
  auto *text = static_cast<char *>(png_get_error_ptr(png));
  // Copies at most 255 characters into the 256-byte buffer that encodePng passes as the error
  // pointer.
  std::snprintf(text, 256, "%s", message);
}

// Warnings concern nothing this writer does; the host's stderr stays clean.
void ignoreWarning(png_structp, png_const_charp) {}

// Plain C control flow only between setjmp and the longjmp libpng takes on
// failure: no object with a destructor lives in this frame.
bool encodeWithLibpng(const unsigned char *rgb, int width, int height,
                      std::vector<unsigned char> *out, char *message) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, message, keepMessage, ignoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero when libpng jumps back after an error; both failure paths free the
  // structs and return false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendToVector, flushNothing);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Each row is width * 3 bytes of the display data.
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + std::size_t(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
#endif

}  // namespace

std::vector<unsigned char> encodeStoredPng(const Image &image) {
  checkNotEmpty(image);
  std::vector<unsigned char> file(kSignature, kSignature + sizeof kSignature);
  std::vector<unsigned char> header;
  putBigEndian(header, std::uint32_t(image.width()));
  putBigEndian(header, std::uint32_t(image.height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
  putChunk(file, "IHDR", header.data(), header.size());
  const std::vector<unsigned char> stream = storedZlibStream(image);
  // The stream is split into chunks of at most 1 MiB, so a 2.5 MiB stream makes three IDAT chunks.
  for (std::size_t at = 0; at < stream.size(); at += kMaxChunkData) {
    putChunk(file, "IDAT", stream.data() + at, std::min(kMaxChunkData, stream.size() - at));
  }
  putChunk(file, "IEND", nullptr, 0);
  return file;
}

std::vector<unsigned char> encodePng(const Image &image) {
#ifdef HOST_HAVE_LIBPNG
  checkNotEmpty(image);
  const std::vector<unsigned char> rgb = image.displayBytes();
  std::vector<unsigned char> file;
  char message[256] = "unknown failure";
  if (!encodeWithLibpng(rgb.data(), image.width(), image.height(), &file, message)) {
    throw std::runtime_error(std::string("libpng: ") + message);
  }
  return file;
#else
  // Without libpng the PNG is stored uncompressed.
  return encodeStoredPng(image);
#endif
}

void writePng(const Image &image, const std::string &path) {
  const std::vector<unsigned char> bytes = encodePng(image);
  // The whole file is encoded in memory before anything is written.
  writeWhole(path, std::string(bytes.begin(), bytes.end()), "image");
}

void checkImageWritable(const std::string &path) {
  checkWritable(path, "image");
}

}  // namespace host::render

// A reader for the PNG files the host writes without libpng: chunks with
// their CRCs, a zlib stream of stored blocks with its Adler-32, 8-bit RGB
// rows with filter 0. Anything else is refused, so a test learns which
// check failed.
#ifndef TESTS_RENDER_PNG_READER_H
#define TESTS_RENDER_PNG_READER_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace host::render::testing {

// Rows are packed with no padding, so a decoded image of width w and height h holds exactly w * 3
// * h bytes.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // rows top to bottom, no padding
};

// The reader exists only inside read, so the reference it keeps to the caller's bytes never
// outlives the call.
class StoredPngReader {
 public:
  static DecodedPng read(const std::vector<unsigned char> &file) {
    StoredPngReader reader(file);
    return reader.decode();
  }

 private:
  explicit StoredPngReader(const std::vector<unsigned char> &file) : file_(file) {}

  // Every check ends here, so a test sees which rule broke and never gets back a half-filled
  // DecodedPng.
  static void fail(const std::string &what) { throw std::runtime_error("png: " + what); }

  // PNG stores lengths, sizes and CRCs most significant byte first; for example, bytes 00 00 01 02
  // give 258. A read that would pass the file's end fails instead.
  std::uint32_t bigEndian(std::size_t at) const {
    if (at + 4 > file_.size()) fail("truncated");
    return std::uint32_t(file_[at]) << 24 | std::uint32_t(file_[at + 1]) << 16 |
           std::uint32_t(file_[at + 2]) << 8 | file_[at + 3];
  }

  // Bitwise CRC-32 computed one byte at a time with no lookup table, starting from all ones and
  // inverted at the end.
  static std::uint32_t crc32(const unsigned char *data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
      crc ^= data[i];
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
  }

  // Chunks are walked from just past the eight-byte signature until IEND. Each chunk is a length,
  // a type, the data and a CRC, so it takes 12 bytes plus its data. IDAT data is joined in file
  // order, because one zlib stream may span several chunks.
  DecodedPng decode() {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (file_.size() < 8 || !std::equal(signature, signature + 8, file_.begin())) {
      fail("no signature");
    }
    DecodedPng png;
    std::vector<unsigned char> stream;
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
      const std::uint32_t length = bigEndian(at);
      if (at + 12 + std::size_t(length) > file_.size()) fail("chunk runs past the end");
      const std::string type(file_.begin() + at + 4, file_.begin() + at + 8);
      const unsigned char *data = file_.data() + at + 8;
      // The CRC covers the type and the data but not the length field, hence the start at at + 4
      // and the span of length + 4.
      if (crc32(file_.data() + at + 4, length + 4) != bigEndian(at + 8 + length)) {
        fail("bad CRC in " + type);
      }
      if (type == "IHDR") {
        png.width = int(bigEndian(at + 8));
        png.height = int(bigEndian(at + 12));
        // These five bytes are bit depth, colour type, compression, filter method and interlace;
        // only this exact combination is accepted.
        const std::vector<unsigned char> rest(data + 8, data + 13);
        if (rest != std::vector<unsigned char>{8, 2, 0, 0, 0}) fail("not 8-bit RGB");
      } else if (type == "IDAT") {
        stream.insert(stream.end(), data, data + length);
      } else if (type == "IEND") {
        ended = true;
      }
      at += 12 + std::size_t(length);
    }
    const std::vector<unsigned char> raw = inflateStored(stream);
    const std::size_t row = std::size_t(png.width) * 3;
    // Each row starts with one filter byte; a 5 x 3 image, for example, needs (15 + 1) * 3 = 48
    // bytes.
    if (raw.size() != (row + 1) * png.height) fail("wrong amount of image data");
    for (int y = 0; y < png.height; ++y) {
      const auto start = raw.begin() + y * (row + 1);
      if (*start != 0) fail("filter other than 0");
      png.rgb.insert(png.rgb.end(), start + 1, start + 1 + row);
    }
    return png;
  }

  // The low nibble of the first byte must name deflate, and the two header bytes read as one
  // number must divide by 31. Six bytes is the least possible: two of header and four of Adler-32.
  static std::vector<unsigned char> inflateStored(const std::vector<unsigned char> &s) {
    if (s.size() < 6 || (s[0] & 0x0f) != 8 || ((s[0] << 8) | s[1]) % 31 != 0)
      fail("bad zlib header");
    std::vector<unsigned char> out;
    std::size_t at = 2;
    for (bool last = false; !last;) {
      if (at + 5 > s.size()) fail("truncated deflate block");
      // Bit 0 marks the last block and bits 1 and 2 give the block type, which must be zero for a
      // stored block. In a stream of stored blocks only, each header starts a fresh byte.
      if ((s[at] & 0x06) != 0) fail("compressed deflate block");
      last = s[at] & 1;
      const unsigned size = s[at + 1] | s[at + 2] << 8;
      const unsigned check = s[at + 3] | s[at + 4] << 8;
      // The second length must be the ones' complement of the first; a length of 5 needs 0xfffa.
      if ((size ^ 0xffffu) != check) fail("bad stored block length");
      at += 5;
      if (at + size > s.size()) fail("stored block runs past the end");
      out.insert(out.end(), s.begin() + at, s.begin() + at + size);
      at += size;
    }
    // Adler-32 of the inflated bytes, where b sums the running values of a; it is compared as b <<
    // 16 | a.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : out) {
      a = (a + byte) % 65521;
      b = (b + a) % 65521;
    }
    if (at + 4 != s.size()) fail("junk after the deflate stream");
    const std::uint32_t adler = std::uint32_t(s[at]) << 24 | std::uint32_t(s[at + 1]) << 16 |
                                std::uint32_t(s[at + 2]) << 8 | s[at + 3];
    if (adler != (b << 16 | a)) fail("bad Adler-32");
    return out;
  }

  const std::vector<unsigned char> &file_;
};

}  // namespace host::render::testing

#endif

/*
 * Checks a module file's headers before it is loaded, throwing LoadError for a file that is
 * neither an ELF nor a Windows library, or whose header tables, loadable segments or sections
 * reach past the file's end. ImageReader holds the open file and its size and reads only checked
 * ranges, number decodes fields in the file's byte order, and checkElf and checkPe walk each
 * format's tables. checkLibraryImage picks between the two from the first bytes.
 */
#include "library_image.h"

#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

#include "host/module_file.h"

namespace host {
namespace {

// Far more than a library has; bounds what a damaged header makes us read.
constexpr std::uint64_t kMostHeaderBytes = 16u << 20;

constexpr std::uint32_t kElfLoadSegment = 1;
constexpr std::uint32_t kElfNoBitsSection = 8;

bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // Length is compared with what is left after offset, so a huge length cannot wrap: offset 100
  // and length 2^64-1 in a 1000-byte file give 2^64-1 <= 900, false.
  return offset <= size && length <= size - offset;
}

// The file's bytes, read a range at a time, with the file's byte order.
class ImageReader {
 public:
  ImageReader(const std::string &path) : path_(path), in_(path, std::ios::binary) {
    if (!in_) throw LoadError(path, "cannot be read");
    in_.seekg(0, std::ios::end);
    const std::streamoff end = in_.tellg();
    if (end < 0) throw LoadError(path, "cannot be read");
    size_ = static_cast<std::uint64_t>(end);
  }

  std::uint64_t size() const { return size_; }

  // `length` bytes at `offset`, which the caller has checked fit the file.
  std::string read(std::uint64_t offset, std::uint64_t length) {
    if (length > kMostHeaderBytes)
      damaged("a header table of " + std::to_string(length) + " bytes");
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // A failed earlier read leaves error flags set that would make this seek and read fail.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    if (!in_.read(bytes.data(), static_cast<std::streamsize>(length))) {
      throw LoadError(path_, "cannot be read");
    }
    return bytes;
  }

  // A header range that must lie within the file.
  std::string within(const std::string &what, std::uint64_t offset, std::uint64_t length) {
    if (!fits(offset, length, size_)) {
      damaged(what + " (bytes " + std::to_string(offset) + " to " +
              std::to_string(offset + length) + ") lies past the file's end (" +
              std::to_string(size_) + " bytes); the file may be cut short");
    }
    return read(offset, length);
  }

  [[noreturn]] void damaged(const std::string &problem) const {
    throw LoadError(path_, "damaged module file: " + problem);
  }

 private:
  std::string path_;
  std::ifstream in_;
  std::uint64_t size_ = 0;
};

std::uint64_t number(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    // Little-endian reads the last byte first: bytes 34 12 at width 2 give 0x1234. The caller
    // keeps at + width within bytes.
    const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
    value = (value << 8) | byte;
  }
  return value;
}

// Field offsets of the two ELF classes.
struct ElfLayout {
  std::size_t header, word;
  std::size_t phoff, shoff, phentsize, phnum, shentsize, shnum;
  std::size_t segmentType, segmentOffset, segmentFileSize;
  std::size_t sectionType, sectionOffset, sectionSize;
};
// Offsets from the ELF format: header size and address width, then the header, program header and
// section header fields read below.
constexpr ElfLayout kElf32{52, 4, 28, 32, 42, 44, 46, 48, 0, 4, 16, 4, 16, 20};
constexpr ElfLayout kElf64{64, 8, 32, 40, 54, 56, 58, 60, 0, 8, 32, 4, 24, 32};

void checkElf(ImageReader &image) {
  const std::string ident = image.within("the ELF identification", 0, 16);
  // Byte 4 is the class (1 for 32-bit, 2 for 64-bit) and byte 5 the byte order (1 little, 2 big).
  if (ident[4] != 1 && ident[4] != 2) image.damaged("unknown ELF class");
  if (ident[5] != 1 && ident[5] != 2) image.damaged("unknown ELF byte order");
  const ElfLayout &elf = ident[4] == 2 ? kElf64 : kElf32;
  const bool big = ident[5] == 2;
  const std::string header = image.within("the ELF header", 0, elf.header);
  const auto field = [&](std::string_view bytes, std::size_t at, std::size_t width) {
    return number(bytes, at, width, big);
  };

  const std::uint64_t phoff = field(header, elf.phoff, elf.word);
  const std::uint64_t phentsize = field(header, elf.phentsize, 2);
  const std::uint64_t phnum = field(header, elf.phnum, 2);
  // Each entry must reach past the file size field, the last one read, or reading it would run off
  // the entry: 40 bytes for ELF64, 20 for ELF32.
  if (phnum > 0 && phentsize < elf.segmentFileSize + elf.word) {
    image.damaged("program headers of " + std::to_string(phentsize) + " bytes");
  }
  const std::string segments = image.within("the program header table", phoff, phentsize * phnum);
  for (std::uint64_t i = 0; i < phnum; ++i) {
    const std::string_view segment(segments.data() + i * phentsize, phentsize);
    if (field(segment, elf.segmentType, 4) != kElfLoadSegment) continue;
    const std::uint64_t offset = field(segment, elf.segmentOffset, elf.word);
    const std::uint64_t length = field(segment, elf.segmentFileSize, elf.word);
    if (!fits(offset, length, image.size())) {
      // within is called only to throw its past-the-end message; the segment itself is never read.
      image.within("loadable segment " + std::to_string(i), offset, length);
    }
  }

  const std::uint64_t shoff = field(header, elf.shoff, elf.word);
  const std::uint64_t shentsize = field(header, elf.shentsize, 2);
  std::uint64_t shnum = field(header, elf.shnum, 2);
  // A zero offset means the file has no section table.
  if (shoff == 0) return;
  if (shentsize < elf.sectionSize + elf.word) {
    image.damaged("section headers of " + std::to_string(shentsize) + " bytes");
  }
  // A count too large for its field is kept in the first section's size.
  if (shnum == 0) {
    shnum = field(image.within("the section header table", shoff, shentsize), elf.sectionSize,
                  elf.word);
  }
  // Compared before it is multiplied: the count read above is 64 bits.
  if (shnum > image.size() / shentsize) {
    image.damaged("a section header table of " + std::to_string(shnum) +
                  " entries, larger than the file");
  }
  const std::string sections = image.within("the section header table", shoff, shentsize * shnum);
  for (std::uint64_t i = 0; i < shnum; ++i) {
    const std::string_view section(sections.data() + i * shentsize, shentsize);
    // No-bits sections take no bytes in the file, so their offset and size need not fit.
    if (field(section, elf.sectionType, 4) == kElfNoBitsSection) continue;
    const std::uint64_t offset = field(section, elf.sectionOffset, elf.word);
    const std::uint64_t length = field(section, elf.sectionSize, elf.word);
    if (!fits(offset, length, image.size())) {
      image.within("section " + std::to_string(i), offset, length);
    }
  }
}

// False for an "MZ" file that is no Windows library (a DOS program).
bool checkPe(ImageReader &image) {
  const std::string dos = image.within("the DOS header", 0, 64);
  // The DOS header field at 0x3c holds the offset of the PE header.
  const std::uint64_t pe = number(dos, 0x3c, 4, false);
  // The four-byte signature and the 20-byte file header, whose section count is at 6 and optional
  // header size at 20.
  const std::string coff = image.within("the PE header", pe, 24);
  if (coff.compare(0, 4, std::string("PE\0\0", 4)) != 0) return false;
  const std::uint64_t sectionCount = number(coff, 6, 2, false);
  const std::uint64_t optionalSize = number(coff, 20, 2, false);
  image.within("the optional header", pe + 24, optionalSize);
  const std::string table =
      image.within("the section table", pe + 24 + optionalSize, 40 * sectionCount);
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    // Each section table entry is 40 bytes, with its raw size at 16 and its file offset at 20.
    const std::string_view section(table.data() + i * 40, 40);
    const std::uint64_t length = number(section, 16, 4, false);
    const std::uint64_t offset = number(section, 20, 4, false);
    if (length > 0 && !fits(offset, length, image.size())) {
      image.within("section " + std::to_string(i), offset, length);
    }
  }
  return true;
}

}  // namespace

void checkLibraryImage(const std::string &path) {
  ImageReader image(path);
  const std::string notModule = "not a module file (expected an ELF or a Windows library)";
  if (image.size() < 4) throw LoadError(path, notModule);
  const std::string magic = image.read(0, 4);
  // The literal is split so the hex escape ends after 7f; written as one, the E and F after it
  // would be read as more hex digits.
  if (magic ==
      "\x7f"
      "ELF") {
    checkElf(image);
  } else if (magic.compare(0, 2, "MZ") != 0 || !checkPe(image)) {
    throw LoadError(path, notModule);
  }
}

}  // namespace host

/*
 * Tests moduleVersion, which returns the text after the first "@(#)" mark that carries some,
 * ending at a NUL or a newline, or nullopt when no mark does. A file that starts neither as an ELF
 * nor as a Windows library is a LoadError instead.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/module_file.h>
#include <host/module_version.h>

namespace host {
namespace {

using ::testing::HasSubstr;

// A file of the given bytes, removed with the object.
class BytesFile {
 public:
  // Every BytesFile uses the same path, so each one must be gone before the next is made, as each
  // loop turn's is.
  explicit BytesFile(const std::string &bytes)
      : path_(std::filesystem::temp_directory_path() / "tessaline-host-test-version.so") {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~BytesFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The first eight bytes of a 64-bit little-endian ELF ident, enough for the file to count as a
// library here.
const std::string kElf(
    "\x7f"
    "ELF\x02\x01\x01\0",
    8);

TEST(ModuleVersionTest, ReadsTheFirstMarkThatCarriesText) {
  struct Case {
    const char *what;
    std::string bytes;
    std::optional<std::string> version;
  };
  // In the third case the first mark ends at once in a NUL and the second carries only a control
  // byte, so neither counts and the third's text, without its newline, is the result. In the last
  // case, 500 bytes exceed the longest run taken as a version line, so the mark is ignored rather
  // than cut short.
  const Case cases[] = {
      {"a mark", kElf + std::string("..\0@(#)tessaline 1.2.3\0more", 27), "tessaline 1.2.3"},
      {"a Windows library", std::string("MZ\x90\0", 4) + "@(#)tessaline 2.0.0", "tessaline 2.0.0"},
      {"an empty mark, then one with text",
       kElf + std::string("@(#)\0@(#)\x01@(#)tessaline 1.0.0\n", 30), "tessaline 1.0.0"},
      {"a mark at the very end", kElf + "@(#)", std::nullopt},
      {"no mark", kElf + "tessaline 1.0.0", std::nullopt},
      {"a run longer than a version line", kElf + "@(#)" + std::string(500, 'x'), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BytesFile file(c.bytes);
    EXPECT_EQ(moduleVersion(file.path()), c.version);
  }
}

TEST(ModuleVersionTest, AFileThatIsNoLibraryIsAnError) {
  // An empty file and a file holding only a mark both lack a library's first bytes.
  for (const std::string &bytes : {std::string(), std::string("@(#)tessaline 1.0.0")}) {
    BytesFile file(bytes);
    try {
      moduleVersion(file.path());
      ADD_FAILURE() << "no error for \"" << bytes << "\"";
    } catch (const LoadError &error) {
      EXPECT_THAT(error.what(), HasSubstr("tessaline-host-test-version.so: not a module file "
                                          "(expected an ELF or a Windows library)"));
    }
  }
}

}  // namespace
}  // namespace host

#include "host/module_version.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/module_file.h"

namespace host {
namespace {

constexpr char kMark[] = "@(#)";
constexpr std::size_t kMarkLength = sizeof kMark - 1;
// A version text is a short line; a longer run is not one.
constexpr std::size_t kMostVersionChars = 200;

bool isPrintable(char c) {
  return c >= ' ' && c <= '~';
}

bool isLibrary(const std::string &bytes) {
  return bytes.compare(0, 4,
                       "\x7f"
                       "ELF") == 0 ||
         bytes.compare(0, 2, "MZ") == 0;
}

}  // namespace

std::optional<std::string> moduleVersion(const std::string &given) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(given, error);
  const std::string path = error ? given : absolute.lexically_normal().string();
  if (!std::filesystem::exists(path, error)) throw LoadError(path, "no such file");
  if (!std::filesystem::is_regular_file(path, error)) throw LoadError(path, "not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path, "cannot be read");
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!isLibrary(bytes)) {
    throw LoadError(path, "not a module file (expected an ELF or a Windows library)");
  }
  for (std::size_t at = bytes.find(kMark); at != std::string::npos;
       at = bytes.find(kMark, at + 1)) {
    std::size_t start = at + kMarkLength, end = start;
    while (end < bytes.size() && isPrintable(bytes[end])) ++end;
    if (end > start && end - start <= kMostVersionChars) return bytes.substr(start, end - start);
  }
  return std::nullopt;
}

}  // namespace host

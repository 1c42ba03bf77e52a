#include "host/module_version.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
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

bool isLibrary(const std::string &start) {
  return start.compare(0, 4,
                       "\x7f"
                       "ELF") == 0 ||
         start.compare(0, 2, "MZ") == 0;
}

// The version is near the start of a module's data; a file is read in
// pieces of kPieceBytes, at most kMostScannedBytes of it.
constexpr std::size_t kPieceBytes = 1u << 20;
constexpr std::uint64_t kMostScannedBytes = 256u << 20;

// The version text of the first mark in `window` that is followed by one,
// where `complete` says the window reaches the file's end (or the scan's).
// A mark too near the window's end to tell is left for the next window.
std::optional<std::string> versionIn(const std::string &window, bool complete,
                                     std::size_t &undecided) {
  undecided = window.size();
  for (std::size_t at = window.find(kMark); at != std::string::npos;
       at = window.find(kMark, at + 1)) {
    const std::size_t start = at + kMarkLength;
    std::size_t end = start;
    while (end < window.size() && isPrintable(window[end])) ++end;
    if (end - start > kMostVersionChars) continue;
    if (end == window.size() && !complete) {
      undecided = at;
      return std::nullopt;
    }
    if (end > start) return window.substr(start, end - start);
  }
  // The last few bytes may begin a mark that the next piece completes.
  if (!complete && window.size() >= kMarkLength) undecided = window.size() - (kMarkLength - 1);
  return std::nullopt;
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
  std::string window, piece(kPieceBytes, '\0');
  std::uint64_t scanned = 0;
  bool first = true;
  for (;;) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) throw LoadError(path, "cannot be read");
    if (first && !isLibrary(piece.substr(0, got))) {
      throw LoadError(path, "not a module file (expected an ELF or a Windows library)");
    }
    first = false;
    scanned += got;
    window.append(piece, 0, got);
    const bool complete = got < piece.size() || scanned >= kMostScannedBytes;
    std::size_t undecided = 0;
    if (auto version = versionIn(window, complete, undecided)) return version;
    if (complete) return std::nullopt;
    window.erase(0, undecided);
  }
}

}  // namespace host

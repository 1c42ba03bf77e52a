/*
 * Path helpers that accept either slash as a separator and turn backslashes into forward slashes
 * for the POSIX file calls.
 */
#include "plexa/paths.h"

#include <cstdio>

namespace plexa {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string nativePath(const std::string &path) {
#if defined(_WIN32)
  // Windows accepts both separators, so the path is passed through unchanged.
  return path;
#else
  std::string native = path;
  for (char &c : native) {
    if (c == '\\') c = '/';
  }
  return native;
#endif
}

bool FileExists(const std::string &path) {
  if (path.empty()) return false;
  // Success means the file can be opened for reading, not just that the path exists.
  std::FILE *file = std::fopen(nativePath(path).c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

std::string StripExtension(const std::string &text) {
  // Cuts at the last dot, so "a.b.c" gives "a.b". Text without a dot comes back whole.
  const auto dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(0, dot);
}

void StripTrailingSeparators(std::string &text) {
  while (!text.empty() && isSeparator(text.back())) text.pop_back();
}

}  // namespace plexa

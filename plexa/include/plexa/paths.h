#ifndef PLEXA_PATHS_H
#define PLEXA_PATHS_H

// Path texts with either separator, and the file checks built on them.

#include <string>

namespace plexa {

// Paths are written with "\" as the separator; when read, "\" and "/" both
// separate. On a system whose own separator is "/", a path is turned into
// that form only where the file system is touched.
constexpr char kPathSeparator = '\\';
bool isSeparator(char c);

// The path as the operating system takes it.
std::string nativePath(const std::string &path);

// Whether a file of that path can be opened for reading.
bool FileExists(const std::string &path);
// The text before its last "."; the whole text when it has none. The search
// covers the folder part too.
std::string StripExtension(const std::string &text);
// Removes every trailing "\" and "/".
void StripTrailingSeparators(std::string &text);

}  // namespace plexa

#endif

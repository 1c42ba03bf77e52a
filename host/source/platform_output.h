// The operating-system side of writing an output file: what a path given for
// output is once its links are followed, a regular file replaced from a
// temporary file beside it, and anything else written where it is.
#ifndef HOST_SOURCE_PLATFORM_OUTPUT_H
#define HOST_SOURCE_PLATFORM_OUTPUT_H

#include <string>
#include <system_error>

namespace host::platform {

// What a path given for output leads to.
struct OutputTarget {
  enum class Kind {
    Absent,   // nothing there yet: a new regular file is made
    Regular,  // a regular file
    Folder,
    Other,  // a device, a FIFO, a terminal: written where it is
  };
  Kind kind = Kind::Absent;
  // The path with every symbolic link followed: the file that is written.
  // A link to nothing leads to the file it names, which is then made.
  std::string path;
  // The names a regular file has (more than one: hard links).
  unsigned long names = 1;
};

// Throws std::system_error when the path cannot be followed (a loop of
// links, a folder that cannot be searched).
OutputTarget findOutputTarget(const std::string &path);

// Writes `bytes` to a new, uniquely named file in the target's folder (never
// opening an existing name, never following a link), with the mode and owner
// of the file it replaces, flushes it to the disk and renames it over the
// target. Returns the reason, touching nothing, when the folder takes no new
// file (no permission there); throws std::system_error for every other
// failure, after removing the temporary file.
std::error_code replaceFile(const OutputTarget &target, const std::string &bytes);

// Writes `bytes` into what is at `path` without making or renaming a file:
// a regular file is cut to the new length, a device or FIFO receives the
// bytes as a stream. Every failed write, flush or close throws
// std::system_error. A reader that goes away early is such a failure, never
// a signal that ends the process.
void writeInPlace(const std::string &path, const std::string &bytes);

// For checks before the work. Whether a new file can be made in the folder
// of `path` (one is made and removed), and whether what is at `path` can be
// opened for writing (without opening it: a FIFO would wait for a reader).
std::error_code folderTakesNewFile(const std::string &path);
std::error_code writableInPlace(const std::string &path);

}  // namespace host::platform

#endif

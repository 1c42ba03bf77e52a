// What a module file says of its own version, read from the file's bytes
// without loading it.
#ifndef HOST_MODULE_VERSION_H
#define HOST_MODULE_VERSION_H

#include <optional>
#include <string>

namespace host {

// The text of the first "@(#)" mark in the module file at `path` (e.g.
// "tessaline 1.0.0"): printable characters up to the first other one.
// Absent when the file carries no such mark within its first 256 MiB (the
// file is read a piece at a time, so a huge file costs no memory, and no
// module comes near that size). Throws LoadError (with the
// wording of ModuleFile, and the absolute path) when the path names no file, the file cannot be
// read, or it is neither an ELF nor a Windows (MZ) library.
std::optional<std::string> moduleVersion(const std::string &path);

}  // namespace host

#endif

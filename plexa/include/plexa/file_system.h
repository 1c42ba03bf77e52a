#ifndef PLEXA_FILE_SYSTEM_H
#define PLEXA_FILE_SYSTEM_H

// Folders and files as the operating system keeps them, for what the host's
// services do not cover. Paths may use either separator.

#include <string>

namespace plexa {

// Anything of that name: file, folder, pipe, ...
bool pathExists(const std::string &path);
bool isFolder(const std::string &path);
// Both paths name one existing folder, however they are spelled.
bool sameFolder(const std::string &a, const std::string &b);
// A plain file: not a folder, pipe, device or socket, so that opening it
// cannot block.
bool isRegularFile(const std::string &path);
// Makes one folder below an existing one; true when it exists afterwards.
bool makeFolder(const std::string &path);
bool removeFile(const std::string &path);
// The folder whose documents every user of the machine shares, without a
// trailing separator; empty when the system has none.
std::string sharedDocumentsFolder();

}  // namespace plexa

#endif

/*
 * Checks and writes output files, and reports every refusal as a std::runtime_error naming the
 * path, what is written and why. writableTarget resolves the path through the platform layer and
 * refuses folders, targets whose parent folder is missing, and files with more than one hard link.
 * writeWhole replaces regular and absent targets through platform::replaceFile. If the folder
 * refuses the new file but the existing file can be written in place, it falls back to writing in
 * place and reports this through the note set by setOutputNotes. Targets of kind Other are always
 * written in place. checkWritable makes the same decisions without writing anything.
 */
#include "host/output_file.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform_output.h"

namespace host {
namespace {

using platform::OutputTarget;

// Receives the note about an in-place fallback; while null, that note is dropped.
OutputNote tell = nullptr;

[[noreturn]] void cannotWrite(const std::string &path, const std::string &what,
                              const std::string &reason) {
  throw std::runtime_error(path + ": cannot write the " + what + ": " + reason);
}

// Follows the links of `path` and refuses what is no file to write: a
// folder, a missing folder, a file with a second name.
OutputTarget writableTarget(const std::string &path, const std::string &what) {
  OutputTarget target;
  try {
    target = platform::findOutputTarget(path);
  } catch (const std::system_error &error) {
    cannotWrite(path, what, error.code().message());
  }
  switch (target.kind) {
    case OutputTarget::Kind::Folder:
      // cannotWrite never returns, so no case falls through into the next.
      cannotWrite(path, what, "it is a folder");
    case OutputTarget::Kind::Absent: {
      const std::filesystem::path folder = std::filesystem::path(target.path).parent_path();
      std::error_code error;
      // An empty parent, as for a bare file name, is not checked. is_directory answers false when
      // it fails, so a folder that cannot be inspected counts as missing.
      if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        cannotWrite(path, what, "there is no folder " + folder.string());
      }
      break;
    }
    case OutputTarget::Kind::Regular:
      if (target.names > 1) {
        cannotWrite(path, what,
                    "it has " + std::to_string(target.names) +
                        " names (hard links); replacing it would part them and writing it in "
                        "place could leave all of them half-written, so it is left alone");
      }
      break;
    case OutputTarget::Kind::Other:
      break;
  }
  return target;
}

void writeInPlace(const std::string &path, const OutputTarget &target, const std::string &bytes,
                  const std::string &what) {
  try {
    platform::writeInPlace(target.path, bytes);
  } catch (const std::system_error &error) {
    cannotWrite(path, what, error.code().message());
  }
}

}  // namespace

void checkWritable(const std::string &path, const std::string &what) {
  const OutputTarget target = writableTarget(path, what);
  if (target.kind == OutputTarget::Kind::Other) {
    if (const std::error_code error = platform::writableInPlace(target.path)) {
      cannotWrite(path, what, error.message());
    }
    return;
  }
  const std::error_code folder = platform::folderTakesNewFile(target.path);
  if (!folder) return;
  // Only an existing file that writableInPlace accepts (no error code) can survive the folder's
  // refusal. An absent file has no in-place route.
  if (target.kind == OutputTarget::Kind::Absent || platform::writableInPlace(target.path)) {
    cannotWrite(path, what, folder.message());
  }
}

void writeWhole(const std::string &path, const std::string &bytes, const std::string &what) {
  const OutputTarget target = writableTarget(path, what);
  if (target.kind == OutputTarget::Kind::Other) {
    writeInPlace(path, target, bytes, what);
    return;
  }
  std::error_code folder;
  try {
    folder = platform::replaceFile(target, bytes);
  } catch (const std::system_error &error) {
    cannotWrite(path, what, error.code().message());
  }
  if (!folder) return;
  if (target.kind == OutputTarget::Kind::Absent || platform::writableInPlace(target.path)) {
    cannotWrite(path, what, folder.message());
  }
  // The replacement was refused by the folder but the file itself accepts writes, so the whole
  // content is written over it.
  writeInPlace(path, target, bytes, what);
  if (tell) {
    tell(path + ": the " + what + " was written in place: its folder takes no temporary file (" +
         folder.message() + ")");
  }
}

void setOutputNotes(OutputNote note) {
  tell = note;
}

}  // namespace host

/*
 * Serves the file-I/O table by forwarding each call to the FileIo held by the scene-services
 * singleton. FileIo logs every open and close as a FileIoRecord. Each successful load or save
 * state is kept in a map keyed by the pointer handed to the caller. A load state is built from its
 * file when it is opened. A save state gathers its output in memory and writes it to its path only
 * when closed. Every member takes one mutex, so the records and both maps change together.
 */
#include "host/services/file_io.h"

#include <fstream>
#include <stdexcept>

#include "host/output_file.h"
#include "host/services/scene_services.h"

namespace host {
namespace {

FileIo &files() {
  return SceneServices::instance().fileIo();
}

LWLoadState *openLoad(const char *path, int ioMode) {
  return files().openLoad(path, ioMode);
}

void closeLoad(LWLoadState *state) {
  files().closeLoad(state);
}

LWSaveState *openSave(const char *path, int ioMode) {
  return files().openSave(path, ioMode);
}

void closeSave(LWSaveState *state) {
  files().closeSave(state);
}

LWFileIOFuncs table = {openLoad, closeLoad, openSave, closeSave};

bool readable(const std::string &path) {
  // Readability is tested by opening a binary stream, which is closed again as soon as the
  // temporary goes away.
  return std::ifstream(path, std::ios::binary).is_open();
}

// Checked without opening it: an existing file keeps its content until the
// save is closed and written, and a FIFO's reader sees no empty stream.
bool creatable(const std::string &path) {
  try {
    // checkWritable reports failure by throwing std::runtime_error; an exception of any other type
    // passes through to the caller.
    checkWritable(path);
    return true;
  } catch (const std::runtime_error &) {
    return false;
  }
}

}  // namespace

LWFileIOFuncs *FileIo::table() {
  return &host::table;
}

LWLoadState *FileIo::openLoad(const char *path, int ioMode) {
  std::lock_guard lock(mutex_);
  // The record is added before any check, so refused opens are logged too; a null path is logged
  // as an empty path.
  FileIoRecord &record = records_.emplace_back();
  record.path = path ? path : "";
  record.ioMode = ioMode;
  if (!path || !readable(path)) return nullptr;
  auto open =
      std::make_unique<OpenLoad>(OpenLoad{blocks::LoadState::fromFile(path), records_.size() - 1});
  record.opened = true;
  LWLoadState *state = open->state.record();
  loads_[state] = std::move(open);
  return state;
}

LWSaveState *FileIo::openSave(const char *path, int ioMode) {
  std::lock_guard lock(mutex_);
  FileIoRecord &record = records_.emplace_back();
  record.save = true;
  record.path = path ? path : "";
  record.ioMode = ioMode;
  // Only the binary and text modes are accepted; any other mode is logged and refused with null.
  if (!path || (ioMode != LWIO_BINARY && ioMode != LWIO_ASCII) || !creatable(path)) return nullptr;
  const auto encoding = ioMode == LWIO_BINARY ? blocks::Encoding::Binary : blocks::Encoding::Text;
  auto open =
      std::make_unique<OpenSave>(OpenSave{blocks::SaveState(encoding), path, records_.size() - 1});
  record.opened = true;
  LWSaveState *state = open->state.record();
  saves_[state] = std::move(open);
  return state;
}

void FileIo::closeLoad(LWLoadState *state) {
  std::lock_guard lock(mutex_);
  auto found = loads_.find(state);
  if (found == loads_.end()) {
    // Closing a state that is unknown or already closed adds a separate record marked closed
    // instead of failing.
    records_.emplace_back().closed = true;
    return;
  }
  FileIoRecord &record = records_[found->second->record];
  record.closed = true;
  record.error = found->second->state.lastError();
  loads_.erase(found);
}

void FileIo::closeSave(LWSaveState *state) {
  std::lock_guard lock(mutex_);
  auto found = saves_.find(state);
  if (found == saves_.end()) {
    FileIoRecord &stray = records_.emplace_back();
    stray.save = true;
    stray.closed = true;
    return;
  }
  OpenSave &open = *found->second;
  FileIoRecord &record = records_[open.record];
  record.closed = true;
  // The save reaches the disk only here; if writing fails, the state's last error is stored in its
  // record.
  if (!open.state.finishToFile(open.path)) record.error = open.state.lastError();
  saves_.erase(found);
}

std::size_t FileIo::openCount() const {
  std::lock_guard lock(mutex_);
  return loads_.size() + saves_.size();
}

std::vector<FileIoRecord> FileIo::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

void FileIo::clear() {
  std::lock_guard lock(mutex_);
  // Clearing drops open states as well, so any handle given out earlier becomes unknown, and
  // closing it only adds a stray record.
  loads_.clear();
  saves_.clear();
  records_.clear();
}

}  // namespace host

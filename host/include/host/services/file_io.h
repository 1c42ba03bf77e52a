// "File IO": block files opened by a module, read and written through the
// host's load and save states in either encoding.
#ifndef HOST_SERVICES_FILE_IO_H
#define HOST_SERVICES_FILE_IO_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <lwsdk/files.h>

#include "host/blocks/load_state.h"
#include "host/blocks/save_state.h"

namespace host {

// One open call and how it ended.
struct FileIoRecord {
  bool save = false;
  std::string path;
  int ioMode = 0;
  bool opened = false;  // false: the function returned null
  bool closed = false;
  // The load state's first fault, or why the saved file could not be
  // written; empty when all went well.
  std::string error;
};

// The states a module holds open. Thread-safe.
class FileIo {
 public:
  // The static "File IO" table, acting on the process-wide host's files
  // (SceneServices::instance().fileIo()).
  static LWFileIOFuncs *table();

  // Null when the file cannot be read; the encoding is detected, whatever
  // `ioMode` says.
  LWLoadState *openLoad(const char *path, int ioMode);
  // Null for an `ioMode` other than LWIO_BINARY and LWIO_ASCII or a file that
  // cannot be created. The file is written at closeSave.
  LWSaveState *openSave(const char *path, int ioMode);
  // Closing a state this object did not open (or closed already) does
  // nothing but is logged as a record with opened false.
  void closeLoad(LWLoadState *state);
  void closeSave(LWSaveState *state);

  // States opened and not closed: a module that forgot one leaks it.
  std::size_t openCount() const;
  std::vector<FileIoRecord> records() const;
  // Drops open states (without writing them) and the log.
  void clear();

 private:
  struct OpenLoad {
    blocks::LoadState state;
    std::size_t record;
  };
  struct OpenSave {
    blocks::SaveState state;
    std::string path;
    std::size_t record;
  };

  mutable std::mutex mutex_;
  std::map<LWLoadState *, std::unique_ptr<OpenLoad>> loads_;
  std::map<LWSaveState *, std::unique_ptr<OpenSave>> saves_;
  std::vector<FileIoRecord> records_;
};

}  // namespace host

#endif

#ifndef PLEXA_FILES_H
#define PLEXA_FILES_H

// The host's folders, file dialog and block files, and file paths relative
// to a host folder.

#include <memory>
#include <string>

#include <lwsdk/files.h>

#include "plexa/global.h"
#include "plexa/storeable.h"

namespace plexa {

template <>
struct GlobalName<LWDirInfoFunc> {
  static constexpr const char *value = LWDIRINFOFUNC_GLOBAL;
};
template <>
struct GlobalName<LWFileReqFunc> {
  static constexpr const char *value = LWFILEREQFUNC_GLOBAL;
};
template <>
struct GlobalName<LWFileIOFuncs> {
  static constexpr const char *value = LWFILEIOFUNCS_GLOBAL;
};

// The host's folders by kind ("Content", "Settings", "Install").
class DirInfo : public GlobalBase<LWDirInfoFunc> {
 public:
  // An empty or null kind means "Content".
  explicit DirInfo(const char *defaultKind = nullptr);
  // The folder of `kind` (or of the default kind) with a separator at its
  // end; empty when the host has none. Valid until the next call.
  const char *Get(const char *kind = nullptr);
  std::string GetCopy(const char *kind = nullptr) { return Get(kind); }
  // The folder exactly as the host answers it; null when it has none.
  const char *hostFolder(const char *kind = nullptr) const;

 private:
  std::string defaultKind_;
  std::string answer_;
};

class BaseFileRequest {
 public:
  // Shows the dialog; true when the user confirmed a file.
  virtual bool Request() = 0;
  virtual std::string ChosenPath() = 0;
  virtual ~BaseFileRequest() = default;
};

// The host's file dialog for settings files. The record and its buffers
// live as long as the request, so the last choice stays in them.
class FileRequest2 : public BaseFileRequest, public GlobalBase<LWFileReqFunc>, public DirInfo {
 public:
  static constexpr int kBufferSize = 1024;
  FileRequest2(int kind, const char *title);
  FileRequest2(const FileRequest2 &) = delete;
  FileRequest2 &operator=(const FileRequest2 &) = delete;

  bool Request() override;
  // The chosen file relative to the "Content" folder when it lies in it.
  std::string ChosenPath() override;
  const char *fullName() const { return fullName_.get(); }

 private:
  std::unique_ptr<char[]> path_, baseName_, fullName_;
  LWFileReqLocal record_;
};

// A block file of the host, open for one load or one save; closed with the
// object.
class File : public GlobalBase<LWFileIOFuncs> {
 public:
  enum Mode { kLoad = 0, kSave = 1 };
  File(const std::string &name, Mode mode);
  ~File() override;
  File(const File &) = delete;
  File &operator=(const File &) = delete;

  bool isOpen() const { return load_ || save_; }
  const LWLoadState *loadState() const { return load_; }
  const LWSaveState *saveState() const { return save_; }

 private:
  LWLoadState *load_ = nullptr;
  LWSaveState *save_ = nullptr;
};

// A file path split into parts relative to a host folder kind, so that a
// scene keeps working when its content folder moves.
class FileName : public Storeable {
 public:
  FileName() = default;
  explicit FileName(const std::string &path) : full_(path) { Split(); }

  // Takes `text` as the path when that file exists; otherwise the same text
  // inside the kind's folder when that exists; otherwise `text` as it is.
  // Returns whether a file was found.
  bool Set(const std::string &text);
  void Split();
  // sub + "\" + name, or name alone when sub is empty.
  std::string RelativePath() const;
  std::string Name();

  const std::string &kind() const { return kind_; }
  void setKind(const std::string &kind) { kind_ = kind; }
  const std::string &name() const { return name_; }
  const std::string &sub() const { return sub_; }
  const std::string &full() const { return full_; }
  bool inside() const { return inside_; }

  LWError Load(LoadState &state) override;
  LWError Save(SaveState &state) override;

 private:
  std::string kind_ = "Content";
  std::string name_;
  std::string sub_;
  std::string full_;
  bool inside_ = false;
};

// The entries of one folder, "." and ".." included, in the system's order.
// One listing is read at a time.
class FolderListing {
 public:
  // Null when the folder cannot be searched.
  static std::unique_ptr<FolderListing> open(const std::string &folder);
  virtual ~FolderListing() = default;
  // The next entry's name; null at the end.
  virtual const char *next() = 0;
};

}  // namespace plexa

#endif

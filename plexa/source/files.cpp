/*
 * Resolves file names against the host's folder of a kind and opens files through host services.
 * DirInfo gives a folder ending in a separator; FileRequest2 runs the host's file dialog into
 * buffers it owns; File opens one file for load or save; FileName splits a full path into a name
 * and a subfolder relative to its kind's folder, saves that relative form and resolves it again on
 * load.
 */
#include "plexa/files.h"

#include <algorithm>
#include <cstring>

#include "plexa/paths.h"

namespace plexa {

namespace {
constexpr const char *kContent = "Content";

const char *kindOr(const std::string &kind, const std::string &fallback) {
  return kind.empty() ? fallback.c_str() : kind.c_str();
}

// Byte-wise, except that "\" and "/" are one separator.
bool startsWithPath(const std::string &text, const std::string &prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i], b = prefix[i];
    // Example: text "C:/a/b" starts with prefix "C:\a\", since the two separators count as one.
    if (a != b && !(isSeparator(a) && isSeparator(b))) return false;
  }
  return true;
}
}  // namespace

DirInfo::DirInfo(const char *defaultKind)
    : defaultKind_(defaultKind && *defaultKind ? defaultKind : kContent) {}

const char *DirInfo::hostFolder(const char *kind) const {
  auto *lookup = globalPtr();
  return lookup ? lookup(kind ? kind : defaultKind_.c_str()) : nullptr;
}

const char *DirInfo::Get(const char *kind) {
  const char *folder = hostFolder(kind);
  answer_ = folder ? folder : "";
  // A folder without a trailing separator gains one, so a name can be appended; with no folder
  // from the host the answer is empty, not a lone separator.
  if (folder && (answer_.empty() || !isSeparator(answer_.back()))) answer_ += kPathSeparator;
  return answer_.c_str();
}

FileRequest2::FileRequest2(int kind, const char *title)
    : DirInfo(kContent),
      path_(new char[kBufferSize]()),
      baseName_(new char[kBufferSize]()),
      fullName_(new char[kBufferSize]()) {
  record_.reqType = kind;
  record_.result = 0;
  record_.title = title;
  record_.fileType = "Settings|*.cfg";
  record_.path = path_.get();
  record_.baseName = baseName_.get();
  record_.fullName = fullName_.get();
  record_.bufLen = kBufferSize;
  record_.pickName = nullptr;
}

bool FileRequest2::Request() {
  auto *request = GlobalBase<LWFileReqFunc>::globalPtr();
  if (!request) return false;
  // Reset so a dialog that returns without setting it is not read as an earlier choice; only a
  // result of 1 counts as chosen.
  record_.result = 0;
  return request(LWFILEREQ_VERSION, &record_) == 0 && record_.result == 1;
}

std::string FileRequest2::ChosenPath() {
  const std::string full = fullName_.get();
  const char *folder = hostFolder(kContent);
  // A path inside the content folder comes back relative to it, without a leading separator; any
  // other path comes back whole.
  if (!folder) return full;
  const std::size_t length = std::strlen(folder);
  if (full.compare(0, length, folder) != 0) return full;
  std::string rest = full.substr(length);
  if (!rest.empty() && isSeparator(rest.front())) rest.erase(0, 1);
  return rest;
}

File::File(const std::string &name, Mode mode) {
  auto *io = globalPtr();
  if (!io) return;
  // The host opens the file with the system's own calls.
  const std::string path = nativePath(name);
  if (mode == kLoad) {
    load_ = io->openLoad(path.c_str(), LWIO_ASCII);
  } else {
    save_ = io->openSave(path.c_str(), LWIO_ASCII);
  }
}

File::~File() {
  auto *io = globalPtr();
  if (!io) return;
  if (load_) io->closeLoad(load_);
  if (save_) io->closeSave(save_);
}

void FileName::Split() {
  std::string work = full_;
  name_.clear();
  sub_.clear();
  const auto last = work.find_last_of("\\/");
  if (last != std::string::npos) {
    name_ = work.substr(last + 1);
    work.erase(last);
  } else {
    name_ = work;
    work.clear();
  }

  DirInfo folders(kind_.c_str());
  const std::string prefix = folders.Get(kindOr(kind_, kContent));
  inside_ = startsWithPath(work, prefix);
  if (inside_) work.erase(0, std::min(prefix.size(), work.size()));

  // Example: with a folder of "/c/Images/", the path "/c/Images/sub/x.png" splits into name
  // "x.png" and sub "sub"; a path elsewhere keeps its whole folder as sub.
  sub_ = work;
  if (inside_) {
    const auto first = sub_.find_first_not_of("\\/");
    sub_.erase(0, first == std::string::npos ? sub_.size() : first);
  }
  StripTrailingSeparators(sub_);
}

bool FileName::Set(const std::string &text) {
  bool found = true;
  // Text naming an existing file is taken as is; otherwise it is tried under its kind's folder,
  // and when neither exists the text is kept and false returned.
  if (FileExists(text)) {
    full_ = text;
  } else {
    DirInfo folders(kind_.c_str());
    std::string candidate = folders.Get(kindOr(kind_, kContent));
    candidate += kPathSeparator;
    candidate += text;
    found = FileExists(candidate);
    full_ = found ? candidate : text;
  }
  Split();
  return found;
}

std::string FileName::RelativePath() const {
  return sub_.empty() ? name_ : sub_ + kPathSeparator + name_;
}

std::string FileName::Name() {
  Split();
  return name_;
}

LWError FileName::Load(LoadState &state) {
  std::string text;
  state.readString(text, 1024);
  // An empty stored text leaves the current name unchanged.
  if (!text.empty()) Set(text);
  return nullptr;
}

LWError FileName::Save(SaveState &state) {
  state.writeString(RelativePath());
  return nullptr;
}

}  // namespace plexa

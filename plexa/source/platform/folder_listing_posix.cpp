/*
 * Lists a folder's entry names through opendir and readdir. A folder that cannot be opened gives a
 * null listing.
 */
#include <dirent.h>

#include "plexa/files.h"
#include "plexa/paths.h"

namespace plexa {

namespace {
class PosixListing : public FolderListing {
 public:
  explicit PosixListing(DIR *dir) : dir_(dir) {}
  ~PosixListing() override { closedir(dir_); }
  // Returns null at the end of the folder. The name pointer belongs to readdir and may be reused
  // by the next call.
  const char *next() override {
    dirent *entry = readdir(dir_);
    return entry ? entry->d_name : nullptr;
  }

 private:
  DIR *dir_;
};
}  // namespace

std::unique_ptr<FolderListing> FolderListing::open(const std::string &folder) {
  DIR *dir = opendir(nativePath(folder).c_str());
  if (!dir) return nullptr;
  return std::make_unique<PosixListing>(dir);
}

}  // namespace plexa

/*
 * Lists a folder through FindFirstFileA and FindNextFileA. Since the first entry arrives when the
 * search opens, the listing always holds one entry ahead in current_. next copies that entry into
 * the file-wide entry, advances, and returns a pointer into the copy. The next call of any listing
 * overwrites it.
 */
#include <windows.h>

#include <string>

#include "plexa/files.h"

namespace plexa {

namespace {
// The entry handed out last; one listing is read at a time.
WIN32_FIND_DATAA entry;

class Win32Listing : public FolderListing {
 public:
  Win32Listing(HANDLE search, const WIN32_FIND_DATAA &first) : search_(search), current_(first) {}
  ~Win32Listing() override { FindClose(search_); }
  const char *next() override {
    if (ended_) return nullptr;
    entry = current_;
    // A failed advance ends the listing, but the entry just copied is still returned.
    if (!FindNextFileA(search_, &current_)) ended_ = true;
    return entry.cFileName;
  }

 private:
  HANDLE search_;
  WIN32_FIND_DATAA current_;
  bool ended_ = false;
};
}  // namespace

std::unique_ptr<FolderListing> FolderListing::open(const std::string &folder) {
  std::string pattern = folder + "\\*.*";
  // A pattern that does not fit MAX_PATH gives a null listing.
  if (pattern.size() >= MAX_PATH) return nullptr;
  WIN32_FIND_DATAA first;
  HANDLE search = FindFirstFileA(pattern.c_str(), &first);
  if (search == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32Listing>(search, first);
}

}  // namespace plexa

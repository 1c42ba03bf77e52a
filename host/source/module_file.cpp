/*
 * Loads one module library and keeps it alive. The file is checked, opened and its descriptor
 * symbol found; then start checks the descriptor's sync word and version, runs startup, and reads
 * the server list into servers_ with an index by class and server name. A second constructor wraps
 * a descriptor already in memory under a given name, opening no library. Each failure throws
 * LoadError after undoing what was done so far, and the destructor runs shutdown before closing
 * the library.
 */
#include "host/module_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "library_image.h"
#include "platform.h"

namespace host {
namespace {

// A list without its end record would otherwise be read until the process
// faults; no real module comes near this many servers.
constexpr std::size_t kMaxServers = 4096;
// Cap on one server's tag list, for the same reason as kMaxServers.
constexpr std::size_t kMaxTags = 256;

std::string hex(uint32_t word) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(word));
  return text;
}

// A record with all four pointers null ends the server list.
bool isEndRecord(const ServerRecord &record) {
  return !record.className && !record.name && !record.activate && !record.tagInfo;
}

std::string absolutePath(const std::string &path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // If the path cannot be made absolute it is kept as given rather than failing; otherwise e.g.
  // "mods/../a.so" becomes "<cwd>/a.so".
  return error ? path : absolute.lexically_normal().string();
}

// Null means "no tags"; the list ends at the first entry without text.
std::vector<ServerTag> readTags(const ServerTagInfo *tags, const std::string &path,
                                std::size_t record) {
  std::vector<ServerTag> read;
  for (std::size_t i = 0; tags && tags[i].string; ++i) {
    // Reached only when entry kMaxTags has text, so 256 tags followed by an end entry are
    // accepted.
    if (i == kMaxTags) {
      throw LoadError(path, "tag list of server record " + std::to_string(record + 1) +
                                " has no end entry within " + std::to_string(kMaxTags) + " tags");
    }
    read.push_back({tags[i].tag, tags[i].string});
  }
  return read;
}

}  // namespace

LoadError::LoadError(std::string path, const std::string &problem)
    : std::runtime_error(path + ": " + problem), path_(std::move(path)) {}

std::optional<std::string> ServerInfo::userName() const {
  for (const ServerTag &tag : tags) {
    if (tag.number == SRVTAG_USERNAME) return tag.text;
  }
  return std::nullopt;
}

ModuleFile::ModuleFile(const std::string &path) : path_(absolutePath(path)) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) throw LoadError(path_, "no such file");

  // Must come before openLibrary, so a file whose parts lie outside it throws LoadError here.
  checkLibraryImage(path_);
  std::string reason;
  library_ = platform::openLibrary(path_, reason);
  if (!library_) throw LoadError(path_, "not a loadable library (" + reason + ")");
  try {
    descriptor_ =
        static_cast<ModuleDescriptor *>(platform::findSymbol(library_, MOD_DESCRIPTOR_SYMBOL));
    if (!descriptor_) throw LoadError(path_, "no " MOD_DESCRIPTOR_SYMBOL " symbol");
    start();
  } catch (...) {
    // The library is closed here because the destructor never runs for a constructor that throws.
    platform::closeLibrary(library_);
    throw;
  }
}

ModuleFile::ModuleFile(ModuleDescriptor &descriptor, std::string name)
    : path_(std::move(name)), descriptor_(&descriptor) {
  start();
}

void ModuleFile::start() {
  if (descriptor_->sysSync != MOD_SYSSYNC) {
    throw LoadError(path_, "bad sync word " + hex(descriptor_->sysSync) + " (expected " +
                               hex(MOD_SYSSYNC) + ")");
  }
  if (descriptor_->sysVersion != MOD_SYSVER) {
    throw LoadError(path_, "descriptor version " + std::to_string(descriptor_->sysVersion) +
                               " (expected " + std::to_string(MOD_SYSVER) + ")");
  }
  if (!descriptor_->startup) throw LoadError(path_, "descriptor has no startup function");
  // The pointer startup returns is passed back to every activate and to shutdown.
  serverData_ = descriptor_->startup();
  // Startup has run; from here on shutdown must run too, even on failure.
  try {
    if (!serverData_) throw LoadError(path_, "startup failed (returned null)");
    readServers();
  } catch (...) {
    // shutdown is skipped when startup returned null.
    if (serverData_ && descriptor_->shutdown) descriptor_->shutdown(serverData_);
    throw;
  }
}

ModuleFile::~ModuleFile() {
  // Any constructed module has a non-null serverData_ here, since start throws otherwise.
  if (descriptor_->shutdown) descriptor_->shutdown(serverData_);
  if (library_) platform::closeLibrary(library_);
}

void ModuleFile::readServers() {
  const ServerRecord *records = descriptor_->serverDefs;
  if (!records) throw LoadError(path_, "startup published no server list");
  // The end test comes before the cap, so exactly kMaxServers records followed by an end record
  // still load.
  for (std::size_t i = 0; !isEndRecord(records[i]); ++i) {
    if (i == kMaxServers) {
      throw LoadError(path_, "server list has no end record within " + std::to_string(kMaxServers) +
                                 " records");
    }
    const ServerRecord &record = records[i];
    if (!record.className || !record.name || !record.activate) {
      throw LoadError(path_, "server record " + std::to_string(i + 1) +
                                 " lacks a class name, server name or activation function");
    }
    // servers_[i] and the index both use position i, which find relies on; record points into the
    // module's own list.
    servers_.push_back(
        {i, record.className, record.name, readTags(record.tagInfo, path_, i), &record});
    // emplace keeps the first entry for a repeated class and name pair, so find returns the
    // earlier record, though both stay in servers_.
    index_.emplace(std::make_pair(std::string(record.className), std::string(record.name)), i);
  }
}

const ServerInfo *ModuleFile::find(std::string_view className, std::string_view name) const {
  auto found = index_.find({std::string(className), std::string(name)});
  return found == index_.end() ? nullptr : &servers_[found->second];
}

int ModuleFile::activate(std::string_view className, std::string_view name, int version,
                         void *local, GlobalFunc *global) const {
  const ServerInfo *server = find(className, name);
  if (!server) {
    throw std::out_of_range(path_ + ": no server \"" + std::string(name) + "\" of class \"" +
                            std::string(className) + "\"");
  }
  // global comes before local here, the reverse of this method's parameters, and startup's data is
  // passed last.
  return server->record->activate(version, global, local, serverData_);
}

}  // namespace host

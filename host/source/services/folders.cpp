/*
 * Keeps a map from folder kind to path behind a mutex. The directory-info function answers by
 * looking kinds up in the scene services' Folders. lookup hands out c_str pointers into the stored
 * strings. Such a pointer stays valid only until that kind is set again, removed, or the map is
 * reset.
 */
#include "host/services/folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/services/scene_services.h"

namespace host {
namespace {

const char *directoryInfo(const char *kind) {
  return SceneServices::instance().folders().lookup(kind);
}

}  // namespace

LWDirInfoFunc *Folders::function() {
  return &directoryInfo;
}

void Folders::set(const std::string &kind, std::string path) {
  std::lock_guard lock(mutex_);
  folders_[kind] = std::move(path);
}

void Folders::remove(std::string_view kind) {
  std::lock_guard lock(mutex_);
  // Removing a kind that is not present does nothing.
  if (auto found = folders_.find(kind); found != folders_.end()) folders_.erase(found);
}

std::optional<std::string> Folders::get(std::string_view kind) const {
  std::lock_guard lock(mutex_);
  auto found = folders_.find(kind);
  if (found == folders_.end()) return std::nullopt;
  return found->second;
}

const char *Folders::lookup(const char *kind) const {
  // A null kind gives null without taking the lock.
  if (!kind) return nullptr;
  std::lock_guard lock(mutex_);
  auto found = folders_.find(std::string_view(kind));
  return found == folders_.end() ? nullptr : found->second.c_str();
}

void Folders::reset() {
  std::error_code error;
  // With the error_code form, a failure gives an empty path instead of throwing, so every kind is
  // then set to an empty string.
  const std::string here = std::filesystem::current_path(error).string();
  std::lock_guard lock(mutex_);
  folders_.clear();
  // After a reset exactly these three kinds exist, all set to the current directory.
  for (const char *kind : {"Content", "Settings", "Install"}) folders_[kind] = here;
}

std::string Folders::userSettingsFolder() {
  const auto below = [](const char *variable, const char *path) -> std::string {
    const char *value = std::getenv(variable);
    if (!value || !*value) return {};
    return (std::filesystem::path(value) / path).string();
  };
#ifdef _WIN32
  return below("APPDATA", "tessaline-host");
#else
  std::string folder = below("XDG_CONFIG_HOME", "tessaline-host");
  // XDG_CONFIG_HOME is tried first, then HOME with ".config" below it. An unset or empty variable
  // counts as absent, and with neither present the result is an empty string.
  return folder.empty() ? below("HOME", ".config/tessaline-host") : folder;
#endif
}

}  // namespace host

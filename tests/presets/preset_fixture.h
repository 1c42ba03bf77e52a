// What the preset tests share: real folders for the host's "Content",
// "Settings" and "Install" kinds and for the shared documents, under one
// temporary folder per case, and helpers to write and read the files in them.
#ifndef TESTS_PRESETS_PRESET_FIXTURE_H
#define TESTS_PRESETS_PRESET_FIXTURE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/panels/xpanel_service.h>
#include <host/services/scene_services.h>

namespace fs = std::filesystem;

// The folders of one case. On Linux the shared documents are the user's own
// (HOME/Documents), so HOME points into the case's folder; on Windows they
// are the system's and left alone.
class PresetFolders {
 public:
  PresetFolders() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("tessaline-presets-" + std::to_string(random()));
    for (const char *kind : {"Content", "Settings", "Install", "Home/Documents"}) {
      fs::create_directories(root_ / kind);
    }
#if !defined(_WIN32)
    if (const char *home = std::getenv("HOME")) savedHome_ = home;
    setenv("HOME", (root_ / "Home").string().c_str(), 1);
#endif
  }
  ~PresetFolders() {
#if !defined(_WIN32)
    if (savedHome_) {
      setenv("HOME", savedHome_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
#endif
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  PresetFolders(const PresetFolders &) = delete;
  PresetFolders &operator=(const PresetFolders &) = delete;

  // Gives the host its folders; after every host reset.
  void install() const {
    auto &folders = host::SceneServices::instance().folders();
    for (const char *kind : {"Content", "Settings", "Install"}) {
      folders.set(kind, (root_ / kind).string());
    }
  }

  const fs::path &root() const {
    return root_;
  }
  fs::path kind(const char *kind) const {
    return root_ / kind;
  }
  // Where an owner's presets lie in the folder of a host kind.
  fs::path presets(const char *kind, const char *ownerClass, const char *ownerName) const {
    return root_ / kind / "SimplePresets" / ownerClass / ownerName;
  }

 private:
  fs::path root_;
  std::optional<std::string> savedHome_;
};

inline void writeFile(const fs::path &path, const std::string &text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A preset file as the host's text block format spells it; `name` null
// leaves the "Name" block out, `content` is the "Preset" block's lines.
inline std::string presetText(const char *name, const std::string &content) {
  std::string text = "Version i16:1\n";
  if (name) text += std::string("Name \"") + name + "\"\n";
  return text + "Preset {\n" + content + "}\n";
}

// A path the module wrote with "\" separators, as this system reads it.
inline fs::path systemPath(std::string path) {
#if !defined(_WIN32)
  std::replace(path.begin(), path.end(), '\\', '/');
#endif
  return fs::path(path);
}

inline std::vector<host::MessageRecord> messages(host::MessageKind kind) {
  return host::Host::instance().messages().records(kind);
}

// The form a module posted last.
inline host::panels::XPanel *lastForm() {
  auto panels = host::panels::XPanelService::instance().panels();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if ((*it)->kind() == LWXP_FORM) return *it;
  }
  return nullptr;
}

#endif

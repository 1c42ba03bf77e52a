/*
 * Reads scene files from disk into Scene objects, writes them back, and moves a scene from one
 * folder to another. readWholeFile loads the raw bytes under the kMaxSceneBytes limit. readScene
 * detects the encoding, builds a block reader and hands it to SceneReader, and the result keeps
 * the encoding it was read in. loadScene adds the file's folder as the base for OBJ paths and
 * records the path. convertScene chains load, rebasing of relative OBJ paths and save, and returns
 * the warnings gathered while loading.
 */
#include "host/scene/scene_file.h"

#include <filesystem>
#include <fstream>
#include <variant>

#include "host/output_file.h"
#include "scene_reader.h"

namespace host::scene {
namespace {

std::string readWholeFile(const std::string &path) {
  std::error_code error;
  // The error code is ignored on purpose: if the folder test itself fails, opening the file
  // decides.
  if (std::filesystem::is_directory(path, error)) {
    throw SceneError(path + ": is a folder (expected a scene file)");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": cannot open the file");
  // The size comes from seeking to the end, and it is checked against the limit before any buffer
  // is allocated. The MiB in the message is rounded down by the shift.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) throw SceneError(path + ": cannot read the file");
  if (static_cast<unsigned long long>(size) > kMaxSceneBytes) {
    throw SceneError(path + ": the file is larger than " + std::to_string(kMaxSceneBytes >> 20) +
                     " MiB");
  }
  in.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) throw SceneError(path + ": cannot read the file");
  return bytes;
}

}  // namespace

std::unique_ptr<Scene> readScene(std::string_view bytes, const std::string &sourceName,
                                 const SceneReadOptions &options) {
  // The limit is checked again here for callers that pass bytes without reading a file.
  if (bytes.size() > kMaxSceneBytes) {
    throw SceneError(sourceName + ": the scene is larger than " +
                     std::to_string(kMaxSceneBytes >> 20) + " MiB");
  }
  const blocks::Encoding encoding = blocks::detectEncoding(bytes);
  auto reader = blocks::makeReader(bytes, sourceName, encoding);
  if (reader->failed()) throw SceneError(reader->error());
  std::unique_ptr<Scene> scene = SceneReader(*reader, options).read();
  scene->setEncoding(encoding);
  return scene;
}

std::unique_ptr<Scene> loadScene(const std::string &path) {
  const std::string bytes = readWholeFile(path);
  SceneReadOptions options;
  // For a bare name such as "a.scene" the parent is empty, and OBJ paths then stay relative to the
  // working folder.
  options.baseFolder = std::filesystem::path(path).parent_path().string();
  auto scene = readScene(bytes, path, options);
  scene->setPath(path);
  return scene;
}

void saveScene(const Scene &scene, const std::string &path, blocks::Encoding encoding) {
  try {
    // Write errors come back as SceneError, so callers handle a single error type for load and
    // save.
    writeWhole(path, writeScene(scene, encoding), "scene");
  } catch (const std::runtime_error &error) {
    throw SceneError(error.what());
  }
}

void rebaseFilePaths(Scene &scene, const std::string &fromFolder, const std::string &toFolder) {
  namespace fs = std::filesystem;
  // The system resolves a relative path from the folder the file is really
  // in: links are followed first, so ".." leaves the link's target, not the
  // folder the link sits in. Paths are compared as the system sees them.
  const auto physical = [](const fs::path &path) {
    // An empty folder means the current one. If canonicalising fails, the plain absolute path is
    // used, and normalising removes "." and ".." in either case.
    std::error_code error;
    const fs::path made = fs::weakly_canonical(path.empty() ? fs::path(".") : path, error);
    return (error ? fs::absolute(path, error) : made).lexically_normal();
  };
  const fs::path from = physical(fromFolder), to = physical(toFolder);
  // When both folders are the same, every relative path already names the right file.
  if (from == to) return;
  for (const auto &file : scene.objectFiles()) {
    for (Shape &shape : file->shapes) {
      auto *obj = std::get_if<ObjShape>(&shape);
      if (!obj) continue;
      std::string written = obj->path;
      // Written on Windows or not: both separators lead to the same file.
      for (char &c : written) {
        if (c == '\\') c = '/';
      }
      // Absolute paths name the same file from any folder and stay as written.
      if (fs::path(written).is_absolute()) continue;
      // Example: from /a/b to /a/c, "m/x.obj" becomes /a/b/m/x.obj and then "../b/m/x.obj". If no
      // relative form exists (empty result), the absolute target is written instead.
      const fs::path target = physical(from / written);
      const fs::path relative = target.lexically_relative(to);
      obj->path = (relative.empty() ? target : relative).generic_string();
    }
  }
}

std::vector<std::string> convertScene(const std::string &in, const std::string &out,
                                      blocks::Encoding encoding) {
  // The parents of the input and output paths are the folders that relative OBJ paths are rebased
  // between.
  const auto scene = loadScene(in);
  rebaseFilePaths(*scene, std::filesystem::path(in).parent_path().string(),
                  std::filesystem::path(out).parent_path().string());
  saveScene(*scene, out, encoding);
  return scene->loadWarnings();
}

}  // namespace host::scene

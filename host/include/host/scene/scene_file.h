// Scene files: a scene stored in the host's block format, in the text
// encoding for people or in the binary one (docs/scene-format.md).
#ifndef HOST_SCENE_SCENE_FILE_H
#define HOST_SCENE_SCENE_FILE_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/blocks/encoding.h"
#include "host/scene/scene.h"
#include "host/scene/scene_error.h"

namespace host::scene {

inline constexpr size_t kMaxSceneBytes = size_t(64) << 20;

struct SceneReadOptions {
  // The folder relative OBJ paths are taken from; empty: the current folder.
  std::string baseFolder;
  // False refuses every OBJ reference (input from memory that must not
  // reach the file system).
  bool allowExternalFiles = true;
  // Points and polygons the whole scene may hold, each; a scene asking for
  // more is refused before its meshes are built.
  size_t maxPoints = size_t(1) << 22;
  size_t maxPolygons = size_t(1) << 22;
};

// Reads a scene from `bytes`, either encoding. Throws SceneError with one
// message naming `sourceName`, the line or offset and what was expected.
std::unique_ptr<Scene> readScene(std::string_view bytes, const std::string &sourceName,
                                 const SceneReadOptions &options = {});
// Reads the scene file at `path`, taking OBJ paths from its folder; the
// scene's path() is `path`. SceneError also when the file cannot be read.
std::unique_ptr<Scene> loadScene(const std::string &path);

// The scene's file. Throws SceneError when the scene holds saved server data
// that the encoding cannot name (a block with neither id nor token).
std::string writeScene(const Scene &scene, blocks::Encoding encoding);
// Writes the file; SceneError when it cannot be written.
void saveScene(const Scene &scene, const std::string &path, blocks::Encoding encoding);

// Rewrites every relative OBJ path of the scene, written for a file in
// `fromFolder`, so that it names the same file from a file in `toFolder`: a
// scene saved elsewhere still loads. A path with no relative form from there
// (another drive) becomes absolute. Paths stay as written when the folders
// are the same.
void rebaseFilePaths(Scene &scene, const std::string &fromFolder, const std::string &toFolder);

// Loads `in` and saves it as `out` in `encoding`, its OBJ paths rebased onto
// the folder of `out`; returns the load's warnings.
std::vector<std::string> convertScene(const std::string &in, const std::string &out,
                                      blocks::Encoding encoding);

}  // namespace host::scene

#endif

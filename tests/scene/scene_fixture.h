// What the scene tests share: a small scene that has one of everything the
// services walk, a fixture that makes it the host's current scene, and a
// scratch folder for files.
#ifndef TESTS_SCENE_SCENE_FIXTURE_H
#define TESTS_SCENE_SCENE_FIXTURE_H

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>

namespace host::testing {

// Items get ids 1, 2, ... in the order written: Table 1, Cup 2, Cup (2) 3,
// Floor 4, Key 5, Fill 6, Camera 7.
inline constexpr const char *kFixtureScene = R"scene(SceneVersion 1
Server "MasterHandler" "veskOther"
Server "MasterHandler" "veskTessaline" {
  Enabled 0
}
Server "ItemMotionHandler" "notAMaster"
ObjectFile "Objects/Floor.lwo" {
  Plane {
    Size 4.0 4.0
    Segments 2 2
    Surface "Floor"
  }
}
ObjectFile "Objects/Cup.lwo" {
  Mesh {
    Point 0.0 0.0 0.0
    Point 1.0 0.0 0.0
    Point 1.0 1.0 0.0
    Point 0.0 1.0 0.0
    Polygon "Glaze" 0 1 2 3
    Polygon "Rim" 0 2 3
  }
  WeightMap "wear" {
    Point 0 0.25
    Point 1 0.5
    PolygonPoint 1 2 0.75
  }
  WeightMap "dirt" {
    Point 3 1.0
  }
  Surface "Glaze" {
    Color 0.9 0.1 0.1
    Specular 0.5
    Smoothing 1
    Shader "veskTessaline"
  }
}
Null "Table" {
  Comment "#s:gloss=0.8;"
  Comment "*c:tint=1,0.2,0;"
  Position 1.0 0.0 0.0
  Rotation 90.0 0.0 0.0
  Object "Cup" {
    File "Objects/Cup.lwo"
    Position 0.0 1.0 2.0
    Server "ItemMotionHandler" "wobble" {
      Enabled 0
    }
  }
  Object "Cup (2)" {
    File "Objects/Cup.lwo"
  }
}
Object "Floor" {
  File "Objects/Floor.lwo"
}
Light "Key" {
  Type "Spot"
  Intensity 0.8
}
Light "Fill" {
  Type "Point"
  Falloff "InverseDistanceSquared"
  Range 4.0
}
Camera "Camera" {
  Zoom 3.2
  Aim 0.0 0.0 0.0
  Position 0.0 1.0 -5.0
}
)scene";

enum FixtureItem : LWItemID { kTable = 1, kCup, kCup2, kFloor, kKey, kFill, kCamera };

// Starts every case from a clean host whose current scene is empty.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Host::instance().reset(); }
  void TearDown() override { Host::instance().reset(); }

  SceneServices &services() { return SceneServices::instance(); }
  scene::Scene &current() { return services().scene(); }

  // Makes the fixture scene (or `text`) the current scene.
  scene::Scene &useScene(const char *text = kFixtureScene) {
    return services().setScene(scene::readScene(text, "fixture.scene"));
  }

  // A global as a module sees it.
  template <typename T>
  T *global(const char *name) {
    return static_cast<T *>(globalLookup(name, LWGLOBAL_TRANSIENT));
  }
};

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "test";
    for (char &c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() /
            ("tessaline-scene-" + name + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  std::string file(const std::string &name) const { return (path_ / name).string(); }
  std::string write(const std::string &name, const std::string &content) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(file(name), std::ios::binary) << content;
    return file(name);
  }
  const std::filesystem::path &path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The repository's examples folder (the path does not depend on how the
// compiler was handed this file).
inline std::filesystem::path examplesFolder() {
  return std::filesystem::path(TESSALINE_SOURCE_DIR) / "examples";
}

}  // namespace host::testing

#endif

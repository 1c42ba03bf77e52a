// What the shading tests share: a clean host for every case, the shading
// fixture module and its call log, and a small scene of one lit floor.
#ifndef TESTS_SHADING_SHADING_FIXTURE_H
#define TESTS_SHADING_SHADING_FIXTURE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/blocks/block.h>
#include <host/globals.h>
#include <host/host.h>
#include <host/paths.h>
#include <host/scene/scene.h>
#include <host/services/scene_services.h>
#include <host/shading/sample.h>

#include "fixtures/shadingmodule/shadingmodule.h"

namespace host::shading::testing {

// Components of two colours agree to within `tolerance`.
inline ::testing::AssertionResult near(const scene::Vec3 &actual, const scene::Vec3 &expected,
                                       double tolerance = 1e-9) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return ::testing::AssertionFailure()
             << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") is not ("
             << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

class ShadingTest : public ::testing::Test {
 protected:
  void SetUp() override { Host::instance().reset(); }
  void TearDown() override {
    Host::instance().unloadModules();
    Host::instance().reset();
  }

  static scene::Scene &scene() { return SceneServices::instance().scene(); }

  static void loadShadingModule() {
    Host::instance().loadModule(moduleNextToExecutable("shadingmodule").string());
  }
  static void loadNodeModule() {
    Host::instance().loadModule(moduleNextToExecutable("nodemodule").string());
  }

  static ShadingLog &log() {
    return *static_cast<ShadingLog *>(globalLookup(SHADINGMODULE_LOG, LWGLOBAL_TRANSIENT));
  }

  // The log as "tag kind value" lines, only the kinds given (all when none).
  static std::vector<std::string> calls(std::initializer_list<int> kinds = {}) {
    static const char *names[] = {"",      "create",  "destroy",  "load",    "save",  "init",
                                  "flags", "newTime", "evaluate", "cleanup", "event", "interface"};
    std::vector<std::string> lines;
    const ShadingLog &all = log();
    for (int i = 0; i < all.count && i < SHADINGLOG_CAPACITY; ++i) {
      const ShadingLogEntry &e = all.entries[i];
      if (kinds.size() && std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end()) continue;
      lines.push_back(std::to_string(e.tag) + " " + names[e.kind] + " " + std::to_string(e.value));
    }
    return lines;
  }

  // The saved data of a fixture instance.
  static std::vector<blocks::Block> settings(std::uint32_t tag, std::uint32_t flags = 0,
                                             std::uint32_t mode = 0) {
    return {blocks::Block(SHADINGMODULE_BLOCK_TAG, "Tag", {tag}),
            blocks::Block(SHADINGMODULE_BLOCK_FLAGS, "Flags", {flags}),
            blocks::Block(SHADINGMODULE_BLOCK_MODE, "Mode", {mode})};
  }

  static scene::ServerSlot slot(const char *className, const char *name,
                                std::vector<blocks::Block> data = {}) {
    scene::ServerSlot made;
    made.className = className;
    made.name = name;
    made.data = std::move(data);
    return made;
  }
  static scene::ServerSlot testShader(std::uint32_t tag, std::uint32_t flags = 0,
                                      std::uint32_t mode = 0) {
    return slot("ShaderHandler", SHADINGMODULE_SHADER, settings(tag, flags, mode));
  }
  static scene::ServerSlot testMaster(std::uint32_t tag, std::uint32_t flags) {
    return slot("MasterHandler", SHADINGMODULE_MASTER, settings(tag, flags));
  }

  // Surface `name` of a new object file `file` (with an object loading it).
  static scene::Surface &addSurface(const std::string &name = "Floor",
                                    const std::string &file = "Floor.lwo") {
    scene::ObjectFile &objectFile = scene().addObjectFile(file);
    scene().addObject(name + " object", file);
    return scene().addSurface(objectFile, name);
  }

  // A white 100 % distant light shining straight down.
  static LWItemID addLightFromAbove(double intensity = 1.0) {
    scene::Item &light = scene().addItem(scene::ItemType::Light, "Sun");
    light.light.type = scene::LightType::Distant;
    light.light.intensity = intensity;
    light.transform.rotation = {0.0, 90.0, 0.0};  // pitch turns +Z toward -Y
    return light.id;
  }

  // The floor's point at the origin, facing up, seen from above.
  static Sample sampleOn(const scene::Surface *surface) {
    Sample sample;
    sample.surface = surface;
    sample.position = {0.0, 0.0, 0.0};
    sample.normal = sample.geometricNormal = {0.0, 1.0, 0.0};
    sample.raySource = {0.0, 2.0, 0.0};
    sample.rayLength = 2.0;
    return sample;
  }
};

}  // namespace host::shading::testing

#endif

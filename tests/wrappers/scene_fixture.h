/*
 * Base fixture for the wrapper tests: SetUp resets the host and its scene services, points plexa
 * at the host's global lookup and rereads host words; setProgram changes the host's program kind
 * and rereads them so wrappers see it.
 */
#ifndef TESTS_WRAPPERS_SCENE_FIXTURE_H
#define TESTS_WRAPPERS_SCENE_FIXTURE_H

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/services/scene_services.h"
#include "plexa/host_words.h"

// The framework attached to the headless host, over a fresh scene.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Host::instance().reset();
    services().reset();
    plexa::setHostLookup(&host::globalLookup);
    plexa::readHostWords();
  }
  static host::SceneServices &services() { return host::SceneServices::instance(); }
  static host::scene::Scene &scene() { return services().scene(); }
  static void setProgram(uint32_t kind) {
    host::Host::instance().identity().setProgram(kind);
    plexa::readHostWords();
  }
};

#endif

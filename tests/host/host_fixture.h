// What the host's tests share: the test modules built next to the test
// program, and a fixture that starts every case from a clean host.
#ifndef TESTS_HOST_HOST_FIXTURE_H
#define TESTS_HOST_HOST_FIXTURE_H

#include <string>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/paths.h>

namespace host::testing {

// "testmodule", "testmodule_badsync", ... with the platform's module suffix.
inline std::string testModulePath(const std::string &name) {
  return moduleNextToExecutable(name).string();
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { Host::instance().reset(); }
  void TearDown() override {
    Host::instance().unloadModules();
    Host::instance().reset();
  }

  Host &host() { return Host::instance(); }
};

}  // namespace host::testing

#endif

#ifndef TESTS_PLEXA_HOST_FIXTURE_H
#define TESTS_PLEXA_HOST_FIXTURE_H

#include <gtest/gtest.h>

#include "host/host.h"
#include "plexa/host_words.h"

// The framework linked into the test program, attached to the headless host
// directly: its lookup answers every global the framework asks for.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host().reset();
    plexa::setHostLookup(&host::globalLookup);
    plexa::readHostWords();
  }

  static host::Host &host() { return host::Host::instance(); }

  std::vector<host::MessageRecord> errors() const {
    return host::Host::instance().messages().records(host::MessageKind::Error);
  }
};

#endif

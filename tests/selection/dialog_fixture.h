#ifndef TESTS_SELECTION_DIALOG_FIXTURE_H
#define TESTS_SELECTION_DIALOG_FIXTURE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/panels/classic_service.h>
#include <host/services/scene_services.h>

#include "plexa/host_words.h"
#include "plexa/popup.h"

// The module's code linked into the test, attached to the headless host
// directly, with a fresh scene and no panels.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Host::instance().reset();
    plexa::setHostLookup(&host::globalLookup);
    plexa::readHostWords();
  }
  void TearDown() override {
    EXPECT_TRUE(classic().faults().empty()) << classic().faults().front();
    EXPECT_EQ(classic().pendingScripts(), 0u);
  }

  static host::panels::ClassicPanelService &classic() {
    return host::panels::ClassicPanelService::instance();
  }
  static host::scene::Scene &scene() { return host::SceneServices::instance().scene(); }
  static std::vector<std::string> infoLines() {
    std::vector<std::string> lines;
    for (const auto &record : host::Host::instance().messages().records(host::MessageKind::Info)) {
      lines.push_back(record.line1.value_or(""));
    }
    return lines;
  }
  // The one panel the dialog made.
  static host::panels::ClassicPanel &shown() {
    EXPECT_EQ(classic().panels().size(), 1u);
    return *classic().panels().back();
  }
};

// A fixed list of names, as a panel's choice list offers them.
class NameList : public plexa::PopUpCallback {
 public:
  explicit NameList(std::vector<std::string> names) : names_(std::move(names)) {}
  int count() override { return static_cast<int>(names_.size()); }
  const char *name(int index) override {
    return names_.at(static_cast<std::size_t>(index)).c_str();
  }

 private:
  std::vector<std::string> names_;
};

#endif

#ifndef TESTS_COMMON_MODULE_FIXTURE_H
#define TESTS_COMMON_MODULE_FIXTURE_H

#include <string>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/nodes/editor.h>
#include <host/nodes/graph_builder.h>
#include <host/nodes/module_node.h>
#include <host/nodes/native_nodes.h>
#include <host/nodes/node_system.h>
#include <host/panels/classic_service.h>
#include <host/panels/xpanel_service.h>
#include <host/paths.h>
#include <host/services/scene_services.h>

// The built module loaded into the headless host, as the application loads
// it, with a fresh scene and node system for every case.
class ModuleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host::Host::instance().reset();
    host::Host::instance().loadModule(host::defaultModulePath().string());
  }
  static void TearDownTestSuite() {
    host::nodes::NodeSystem::instance().reset();
    host::Host::instance().unloadModules();
  }
  void SetUp() override { resetAll(); }
  void TearDown() override {
    EXPECT_TRUE(nodes().faults().empty()) << nodes().faults().front();
    resetAll();
  }
  static void resetAll() {
    host::nodes::NodeSystem::instance().reset();
    host::panels::XPanelService::instance().reset();
    host::panels::ClassicPanelService::instance().reset();
    host::Host::instance().reset();
  }

  static host::nodes::NodeSystem &nodes() { return host::nodes::NodeSystem::instance(); }
  static host::Host &host() { return host::Host::instance(); }

  // A surface-like editor whose root takes an integer "Result".
  static host::nodes::NodeEditor &resultEditor() {
    auto &editor = nodes().createEditor("Test graph", "Surface");
    editor.addRootInput(NOT_INTEGER, "Result", nullptr);
    return editor;
  }

  // The panel of a module node, opened as the application opens it.
  static host::panels::XPanel &panelOf(const host::nodes::ModuleNode &node) {
    LWInterface local{node.instance(), nullptr};
    EXPECT_EQ(node.module().activate(LWNODE_ICLASS, node.typeName(), 5, &local), AFUNC_OK);
    return host::panels::XPanelService::instance().panel(local.panel);
  }
};

#endif

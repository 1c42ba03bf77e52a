// What the node tests share: a clean host, node system and ring for every
// case, the node fixture module, and short ways to reach the node tables.
#ifndef TESTS_NODES_NODE_FIXTURE_H
#define TESTS_NODES_NODE_FIXTURE_H

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/globals.h>
#include <host/host.h>
#include <host/nodes/com_ring.h>
#include <host/nodes/editor.h>
#include <host/nodes/graph_builder.h>
#include <host/nodes/node_system.h>
#include <host/paths.h>

#include "fixtures/nodemodule/nodemodule.h"

namespace host::nodes::testing {

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  // Graphs go before the modules whose nodes they hold.
  void TearDown() override {
    EXPECT_THAT(system().faults(), ::testing::IsEmpty());
    system().reset();
    Host::instance().unloadModules();
    resetAll();
  }

  static void resetAll() {
    NodeSystem::instance().reset();
    ComRing::instance().reset();
    Host::instance().reset();
  }

  static NodeSystem &system() { return NodeSystem::instance(); }

  // An editor whose root is "Surface", with the given root inputs.
  static NodeEditor &surfaceEditor(
      std::initializer_list<std::pair<ConnectionType, const char *>> rootInputs = {
          {NOT_COLOR, "Colour"}}) {
    NodeEditor &editor = system().createEditor("Surface graph", "Surface");
    for (const auto &[type, name] : rootInputs) editor.addRootInput(type, name, nullptr);
    return editor;
  }

  static void loadNodeModule() {
    Host::instance().loadModule(moduleNextToExecutable("nodemodule").string());
  }

  static TestNodeStats &stats() {
    return *static_cast<TestNodeStats *>(globalLookup(NODEMODULE_STATS, LWGLOBAL_TRANSIENT));
  }

  // The fixture module's instance behind a node of the editor.
  static TestSumNode &sumNode(const NodeEditor &editor, const std::string &name) {
    auto *node = dynamic_cast<ModuleNode *>(editor.node(name));
    EXPECT_NE(node, nullptr) << name << " is not a module node";
    return *static_cast<TestSumNode *>(node->instance());
  }

  template <typename Table>
  static Table *table(const char *name) {
    return static_cast<Table *>(globalLookup(name, LWGLOBAL_TRANSIENT));
  }
};

}  // namespace host::nodes::testing

#endif

// One graph evaluated on many threads at once, as render threads do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <host/nodes/node_globals.h>

#include "node_fixture.h"

namespace host::nodes {
namespace {

using testing::NodeTest;

class ConcurrencyTest : public NodeTest {
 protected:
  // Native and module nodes, a conversion, and a module node evaluating
  // through the host into another module node.
  static NodeEditor &shadingGraph() {
    // The root gets a colour input and an integer input, so Outer's scalar sum also reaches the
    // integer input through a conversion.
    NodeEditor &editor = surfaceEditor({{NOT_COLOR, "Colour"}, {NOT_INTEGER, "Override"}});
    GraphBuilder(editor)
        .add(NODEMODULE_SUM, "Inner")
        .add(NODEMODULE_SUM, "Outer")
        .add(constantScalar(0.25), "Quarter")
        .add(constantInt(3), "Three")
        .add(mixer(TypedValue::colour(1, 0, 0), TypedValue::colour(0, 0, 1), 0), "Mix")
        .connect("Quarter", "Out", "Inner", "A")
        .connect("Three", "Out", "Inner", "B")
        .connect("Inner", "Sum", "Outer", "A")
        .connect("Quarter", "Out", "Outer", "B")
        .connect("Outer", "Sum", "Mix", "Blend")  // 3.5: past B
        .connect("Mix", "Out", "Surface", "Colour")
        .connect("Outer", "Sum", "Surface", "Override");
    return editor;
  }
};

TEST_F(ConcurrencyTest, ManyThreadsEvaluatingOneGraphAgree) {
  loadNodeModule();
  NodeEditor &editor = shadingGraph();
  const NodeInputID colour = editor.root().input("Colour")->id();
  const NodeInputID override = editor.root().input("Override")->id();
  const LWNodeInputFuncs *inputs = nodeInputFuncsTable();
  constexpr int kThreads = 8, kSamples = 20000;
  // Atomic because all eight threads increment it at once.
  std::atomic<int> wrong{0};

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Every thread shares the same inputs table and input IDs by reference, so they all evaluate
    // one graph.
    threads.emplace_back([&] {
      for (int i = 0; i < kSamples; ++i) {
        // Sentinels that no correct result has, so an evaluation that leaves its output unwritten
        // counts as wrong.
        double rgb[3] = {-1, -1, -1};
        int flag = -1;
        bool ok = inputs->evaluate(colour, nullptr, rgb) == 1 &&
                  inputs->evaluate(override, nullptr, &flag) == 1;
        // Quarter 0.25 plus Three 3 makes Inner 3.25, and Outer adds 0.25 for 3.5; red to blue at
        // 3.5 gives 1-3.5 = -2.5, 0 and 3.5, and 3.5 becomes 3 as an integer.
        if (!ok || rgb[0] != -2.5 || rgb[1] != 0 || rgb[2] != 3.5 || flag != 3) ++wrong;
      }
    });
  }
  // Joining first makes every thread's count visible before the check.
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace host::nodes

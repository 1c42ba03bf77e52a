// Evaluation allocates nothing per sample: a counting operator new watches
// the process while one thread evaluates a graph of every node kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <host/nodes/node_globals.h>

#include "node_fixture.h"

#include "common/counting_allocator.h"

namespace host::nodes {
namespace {

using testing::NodeTest;

class AllocationTest : public NodeTest {};

TEST_F(AllocationTest, EvaluatingAGraphAllocatesNothing) {
  loadNodeModule();
  NodeEditor &editor = surfaceEditor({{NOT_MATERIAL, "Material"}, {NOT_INTEGER, "Override"}});
  GraphBuilder(editor)
      .add(NODEMODULE_SUM, "Sum")
      .add(constantScalar(0.5), "Half")
      .add(constantColour(1, 0, 0), "Red")
      .add(mixer(TypedValue::colour(0, 0, 0), TypedValue::colour(1, 1, 1), 0), "Mix")
      .add(materialMaker(), "Maker")
      .connect("Half", "Out", "Sum", "A")
      .connect("Sum", "Sum", "Mix", "Blend")
      .connect("Red", "Out", "Mix", "A")
      .connect("Mix", "Out", "Maker", "Diffuse")
      .connect("Maker", "Material", "Surface", "Material")
      .connect("Sum", "Sum", "Surface", "Override");
  const LWNodeInputFuncs *inputs = nodeInputFuncsTable();
  const NodeInputID material = editor.root().input("Material")->id();
  const NodeInputID override = editor.root().input("Override")->id();
  LWNodalMaterial value{};
  int flag = 0;
  inputs->evaluate(material, nullptr, &value);  // the thread's first touch may set up its slots

  counting = true;
  for (int i = 0; i < 100; ++i) {
    inputs->evaluate(material, nullptr, &value);
    inputs->evaluate(override, nullptr, &flag);
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(value.diffuse[0], 1.0);
  EXPECT_EQ(value.diffuse[1], 0.5);
}

}  // namespace
}  // namespace host::nodes

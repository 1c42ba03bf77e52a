// Evaluation allocates nothing per sample: a counting operator new watches
// the evaluating thread while it evaluates a graph of every node kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include <host/nodes/node_globals.h>

#include "node_fixture.h"

namespace {

thread_local bool counting = false;
thread_local int allocations = 0;

void *allocate(std::size_t size) {
  if (counting) ++allocations;
  if (void *memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void *operator new(std::size_t size) {
  return allocate(size);
}
void *operator new[](std::size_t size) {
  return allocate(size);
}
// Every form is replaced, so that what one form allocates another may free
// (the fixture module allocates with nothrow new and frees with delete).
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void *memory) noexcept {
  std::free(memory);
}
void operator delete[](void *memory) noexcept {
  std::free(memory);
}
void operator delete(void *memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void *memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void *memory, const std::nothrow_t &) noexcept {
  std::free(memory);
}
void operator delete[](void *memory, const std::nothrow_t &) noexcept {
  std::free(memory);
}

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
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(value.diffuse[0], 1.0);
  EXPECT_EQ(value.diffuse[1], 0.5);
}

}  // namespace
}  // namespace host::nodes

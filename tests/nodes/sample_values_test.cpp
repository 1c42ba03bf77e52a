// An output that several inputs read is evaluated once in a plug-in call,
// but only where evaluating it again could not give another value: the
// same record, and lights the host can see.
#include <atomic>

#include <gtest/gtest.h>

#include <host/nodes/native_nodes.h>
#include <host/nodes/sample_values.h>

#include "node_fixture.h"

namespace host::nodes {
namespace {

using testing::NodeTest;

std::atomic<int> evaluations{0};

// The host's light queries, which tell the call a light was asked, and a
// light group's, which answer for their own lights without the host.
int hostLight(LWItemID, const double[3], double[3], double colour[3]) {
  SampleValues::noteLightQuery();
  colour[0] = colour[1] = colour[2] = 1.0;
  return 1;
}
int groupLight(LWItemID, const double[3], double[3], double colour[3]) {
  colour[0] = colour[1] = colour[2] = 0.25;
  return 1;
}
double noValue(LWItemID, const double[3]) {
  return 0.0;
}
const LWLightQueries kHostLights = {hostLight, hostLight, noValue, noValue};
const LWLightQueries kGroupLights = {groupLight, groupLight, noValue, noValue};

void defineTypes() {
  static const bool defined = [] {
    // 0.5, counting its evaluations.
    defineNativeType({"CountedScalar",
                      {},
                      {},
                      {{"Out", NOT_SCALAR}},
                      [](const NativeNode &, LWNodalAccess *, ValueRequest &request) {
                        ++evaluations;
                        const double value = 0.5;
                        request.set(&value);
                      }});
    // The light the record's queries give, counting its evaluations.
    defineNativeType({"CountedLight",
                      {},
                      {},
                      {{"Out", NOT_SCALAR}},
                      [](const NativeNode &, LWNodalAccess *access, ValueRequest &request) {
                        ++evaluations;
                        const double at[3] = {0, 0, 0};
                        double direction[3], colour[3];
                        access->lights.illuminate(LWITEM_NULL, at, direction, colour);
                        request.set(&colour[0]);
                      }});
    // Its input under the group's light queries, as a light group node.
    defineNativeType({"GroupLights",
                      {{"In", TypedValue::scalar(0)}},
                      {},
                      {{"Out", NOT_SCALAR}},
                      [](const NativeNode &node, LWNodalAccess *access, ValueRequest &request) {
                        const LWLightQueries saved = access->lights;
                        access->lights = kGroupLights;
                        double value = 0.0;
                        node.read(0, access, &value);
                        access->lights = saved;
                        request.set(&value);
                      }});
    return true;
  }();
  (void)defined;
}

class SampleValuesTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    defineTypes();
    evaluations = 0;
    record_.layout = LWSHADING_LAYOUT_96;
    record_.lights = kHostLights;
  }

  // An editor whose root inputs "A" and "B" both read `source`'s output,
  // "B" through a light group when `grouped`.
  NodeEditor &sharedOutput(const char *source, bool grouped) {
    NodeEditor &editor = surfaceEditor({{NOT_SCALAR, "A"}, {NOT_SCALAR, "B"}});
    GraphBuilder graph(editor);
    graph.add(NativeRecipe{source, {}}, "Shared").connect("Shared", "Out", "Surface", "A");
    if (grouped) {
      graph.add(NativeRecipe{"GroupLights", {}}, "Group")
          .connect("Shared", "Out", "Group", "In")
          .connect("Group", "Out", "Surface", "B");
    } else {
      graph.connect("Shared", "Out", "Surface", "B");
    }
    return editor;
  }

  double read(const NodeEditor &editor, const char *input) {
    return editor.evaluateRoot(input, reinterpret_cast<LWNodalAccess *>(&record_)).component(0);
  }

  LWNodalAccess96 record_{};
};

TEST_F(SampleValuesTest, ASharedOutputIsEvaluatedOnceWhereItsValueCannotDiffer) {
  struct Case {
    const char *name;
    const char *source;
    bool grouped;
    bool bFirst;  // "B" read before "A"
    int evaluations;
    double a, b;
  };
  const Case cases[] = {
      {"unlit", "CountedScalar", false, false, 1, 0.5, 0.5},
      {"lit, both under the host's lights", "CountedLight", false, false, 1, 1.0, 1.0},
      {"unlit, once through a light group", "CountedScalar", true, false, 1, 0.5, 0.5},
      {"lit, once through a light group", "CountedLight", true, false, 2, 1.0, 0.25},
      {"lit, first through a light group", "CountedLight", true, true, 2, 1.0, 0.25},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NodeEditor &editor = sharedOutput(c.source, c.grouped);
    evaluations = 0;
    double a, b;
    {
      SampleValues call(kHostLights);
      if (c.bFirst) b = read(editor, "B");
      a = read(editor, "A");
      if (!c.bFirst) b = read(editor, "B");
    }
    EXPECT_EQ(evaluations, c.evaluations);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    system().destroyEditor(editor.id());
  }
}

TEST_F(SampleValuesTest, AnotherRecordOrAnotherCallEvaluatesAgain) {
  const NodeEditor &editor = sharedOutput("CountedScalar", false);
  {
    SampleValues call(kHostLights);
    read(editor, "A");
    record_.wPos[0] = 1.0;  // the sample moved
    read(editor, "B");
    EXPECT_EQ(evaluations, 2);
    LWNodalAccess96 copy = record_;
    editor.evaluateRoot("A", reinterpret_cast<LWNodalAccess *>(&copy));
    EXPECT_EQ(evaluations, 3) << "the same values in another record";
  }
  {
    SampleValues call(kHostLights);
    read(editor, "A");
    EXPECT_EQ(evaluations, 4);
    call.beginCall();
    read(editor, "B");
    EXPECT_EQ(evaluations, 5) << "the next call on the same record and sample";
    read(editor, "A");
    EXPECT_EQ(evaluations, 5) << "which keeps values of its own";
  }
  read(editor, "A");
  read(editor, "B");
  EXPECT_EQ(evaluations, 7) << "outside every call, every reader asks";
}

}  // namespace
}  // namespace host::nodes

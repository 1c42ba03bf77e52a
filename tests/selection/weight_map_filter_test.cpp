// The weight map kind of the Filter node: the map's value interpolated at
// the sample against the threshold of the panel or of the node's input.
#include <gmock/gmock.h>

#include <lwsdk/vparm.h>

#include "filter_node_fixture.h"

namespace filter_testing {
namespace {

using host::nodes::constantScalar;
using host::nodes::GraphBuilder;
using host::panels::Value;
using ::testing::ElementsAre;

constexpr int kDirt = 1;  // "Dirt" in the "Weight Map" popup

class WeightMapFilterTest : public FilterNodeTest {
 protected:
  void SetUp() override {
    FilterNodeTest::SetUp();
    filterBy(kWeightMapValue);
    panel().setValue(kWeightMap, kDirt);
    newTime();
  }
  // A sample on a floor polygon among its points, all weight on `corner`.
  int on(int polygon, std::array<int, 4> points, int corner, const char *name = "Filter") const {
    At at{floor_, polygon, points};
    at.weights[corner] = 1.0;
    return logicAt(at, name);
  }

  // The text of an animated percentage: 0.2 at time 0, 0.9 at time 1.
  static std::string animatedThreshold() {
    auto *vparms =
        static_cast<LWVParmFuncs *>(host::globalLookup(LWVPARMFUNCS_GLOBAL, LWGLOBAL_TRANSIENT));
    LWVParmID parameter = vparms->create(LWVP_PERCENT, "Animated", nullptr);
    const double first = 0.2, last = 0.9;
    vparms->setKey(parameter, 0.0, &first);
    vparms->setKey(parameter, 1.0, &last);
    host::blocks::SaveState save(host::blocks::Encoding::Text);
    vparms->save(parameter, save.record());
    vparms->destroy(parameter);
    std::string text;
    EXPECT_TRUE(save.finish(text));
    return text;
  }
};

TEST_F(WeightMapFilterTest, TheWeightedValueAroundTheSampleMustReachTheThreshold) {
  // Dirt: points 0, 1, 2, 3 hold 0.2, 0.5, 0.8, 0.5; point 0 holds 0.9 on
  // polygon 1; the points of polygon 2 hold nothing. Threshold 50 %.
  struct Row {
    const char *what;
    int polygon;
    std::array<int, 4> points;
    int corner;
    int expected;
  };
  const Row table[] = {
      {"exactly the threshold", 0, {0, 1, 2, -1}, 1, 1},
      {"below", 0, {0, 1, 2, -1}, 0, 0},
      {"above", 0, {0, 1, 2, -1}, 2, 1},
      {"the point's value on this polygon", 1, {0, 2, 3, -1}, 0, 1},
      {"points without a value", 2, {6, 7, 8, -1}, 0, 0},
      {"one point without a value spoils the rest", 0, {0, 1, 2, 6}, 1, 0},
      {"no points at all", 0, {-1, -1, -1, -1}, 0, 0},
      {"no polygon", -1, {0, 1, 2, -1}, 1, 0},
  };
  // The meshes the filter opens as the frame begins, and those it opens per
  // sample while a map chosen since then has not seen a new time, agree.
  for (const bool sinceNewTime : {true, false}) {
    if (!sinceNewTime) {
      panel().setValue(kWeightMap, 0);
      panel().setValue(kWeightMap, kDirt);
    }
    for (const Row &row : table) {
      SCOPED_TRACE(std::string(row.what) + (sinceNewTime ? "" : ", map chosen since new time"));
      EXPECT_EQ(on(row.polygon, row.points, row.corner), row.expected);
    }
    // Weights blend the values: 0.5 * 0.2 + 0.5 * 0.8 = 0.5.
    At blended{floor_, 0, {0, 1, 2, -1}, {0.5, 0.0, 0.5, 0.0}};
    EXPECT_EQ(logicAt(blended), 1);
  }
}

TEST_F(WeightMapFilterTest, WithoutAMapNothingMatches) {
  panel().setValue(kWeightMap, 0);
  newTime();
  EXPECT_EQ(on(1, {0, 2, 3, -1}, 0), 0);
  EXPECT_EQ(panel().value(kWeightMap), Value(0));
}

TEST_F(WeightMapFilterTest, ThePanelThresholdCountsFromTheNextNewTime) {
  host::panels::XPanel &p = panel();
  EXPECT_EQ(p.value(kThreshold), Value(0.5));
  p.setValue(kThreshold, 0.8);
  EXPECT_EQ(p.value(kThreshold), Value(0.8));
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 1), 1);
  newTime();
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 1), 0);
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 2), 1);
}

TEST_F(WeightMapFilterTest, AConnectedThresholdInputDecidesPerSample) {
  GraphBuilder(*editor_)
      .add(constantScalar(0.1), "Low")
      .connect("Low", "Out", "Filter", "weightThreshold");
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 0), 1);
  EXPECT_FALSE(panel().value(kThreshold).has_value());
  editor_->disconnect("Filter", "weightThreshold");
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 0), 0);
  EXPECT_EQ(panel().value(kThreshold), Value(0.5));
}

TEST_F(WeightMapFilterTest, ARenamedMapShowsNoneAndMatchesNothing) {
  EXPECT_EQ(panel().value(kWeightMap), Value(kDirt));
  scene().objectFile("wood.lwo")->mesh.findMap(LWVMAP_WGHT, "Dirt")->name = "Grime";
  newTime();
  EXPECT_THAT(panel().choices(kWeightMap), ElementsAre("(none)", "Grime", "Wet"));
  EXPECT_EQ(panel().value(kWeightMap), Value(0));
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 2), 0);
  // The name is kept: the map's old name brings it back.
  scene().objectFile("wood.lwo")->mesh.findMap(LWVMAP_WGHT, "Grime")->name = "Dirt";
  newTime();
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 2), 1);
}

TEST_F(WeightMapFilterTest, AnAnimatedThresholdIsSavedLoadedAndCopied) {
  const std::string text =
      "PassThrough u8:0\nLogicOperation 0\nInvert u8:0\nFilterType 4\n"
      "Filter {\n  WeightMap \"Dirt\"\n  WeightThreshold {\n" +
      animatedThreshold() + "}\n}\n";
  host::nodes::ModuleNode &animated = loaded(text, "Animated");
  ASSERT_EQ(editor_->newTime(0, 0.0), nullptr);
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 0, "Animated"), 1);  // 0.2 reaches 20 %
  ASSERT_EQ(editor_->newTime(30, 1.0), nullptr);
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 2, "Animated"), 0);  // 0.8 misses 90 %

  auto &copy = editor_->addModuleNode("veskFilter", "Copy");
  ASSERT_EQ(copy.copyFrom(animated), "");
  EXPECT_EQ(saved("Copy"), saved("Animated"));
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 2, "Copy"), 0);  // the copy keeps the last threshold
  ASSERT_EQ(editor_->newTime(0, 0.0), nullptr);
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 0, "Copy"), 1);
  EXPECT_EQ(panelOf(copy).value(kWeightMap), Value(kDirt));
}

// The threshold's control edits the parameter itself: the panel shows its
// value at the current time and whether it is animated, and a value set
// there becomes a key at that time.
TEST_F(WeightMapFilterTest, ThePanelEditsTheAnimatedThresholdAtTheCurrentTime) {
  const std::string text =
      "PassThrough u8:0\nLogicOperation 0\nInvert u8:0\nFilterType 4\n"
      "Filter {\n  WeightMap \"Dirt\"\n  WeightThreshold {\n" +
      animatedThreshold() + "}\n}\n";
  host::nodes::ModuleNode &animated = loaded(text, "Animated");
  host::panels::XPanel &p = panelOf(animated);
  host::InterfaceState &interface = host::SceneServices::instance().interface();
  EXPECT_EQ(p.value(kThreshold), Value(0.2));
  EXPECT_EQ(p.animated(kThreshold), true);
  interface.setTime(1.0);
  EXPECT_EQ(p.value(kThreshold), Value(0.9));
  p.setValue(kThreshold, 0.5);
  interface.setTime(0.0);
  EXPECT_EQ(p.value(kThreshold), Value(0.2));  // the earlier key stays
  ASSERT_EQ(editor_->newTime(30, 1.0), nullptr);
  EXPECT_EQ(on(0, {0, 1, 2, -1}, 2, "Animated"), 1);  // 0.8 reaches the new 50 %
  EXPECT_EQ(p.animated(kThreshold), true);
  EXPECT_EQ(panel().animated(kThreshold), false);  // the first node's stays constant
}

}  // namespace
}  // namespace filter_testing

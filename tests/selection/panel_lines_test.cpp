// The read-only lines of the Filter node's panel: what the settings select
// in the scene as it is when the panel is read, and the pattern check.
#include <algorithm>

#include "filter_node_fixture.h"

namespace filter_testing {
namespace {

// Ids of the two read-only lines on the Filter panel.
constexpr std::uint32_t kSelects = 0x9010, kPatternCheck = 0x9011;

class PanelLinesTest : public FilterNodeTest {
 protected:
  std::string line(std::uint32_t id) const {
    const auto value = panel().value(id);
    // A missing value shows as "(no value)" in the failure message instead of throwing from
    // `std::get`.
    return value ? std::get<std::string>(*value) : "(no value)";
  }
};

// A line reads "N of M kind", then up to three matched names, then "..." if there are more. For
// example, four surfaces matched show three names and "...".
TEST_F(PanelLinesTest, SelectsLineNamesWhatEachKindPicks) {
  const struct {
    Popup kind;
    const char *pattern;
    bool children;
    const char *selects;
  } cases[] = {
      {kSurfaceName, "wood*", false, "1 of 6 surfaces: Wood_Floor"},
      {kSurfaceName, "glass|lid|metal|wood", false, "4 of 6 surfaces: wood, Metal, Glass, ..."},
      {kSurfaceName, "", false, "0 of 6 surfaces"},
      {kItemName, "jar*", false, "1 of 11 objects: Jar clone"},
      {kItemName, "Rig", true, "3 of 11 objects: Rig, Wheel, Body"},
      {kItemComment, "no glow*", false, "1 of 11 objects: Vase"},
      {kObjectName, "Jar", false, "2 of 11 objects: Jar, Jar clone"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pattern);
    filterBy(c.kind, c.pattern);
    // For the empty pattern the text field is set explicitly to an empty string.
    if (!*c.pattern) panel().setValue(kFilterText, std::string());
    // The children setting is set only for object kinds. With it on, "Rig" also picks Wheel and
    // Body.
    if (c.kind != kSurfaceName) panel().setValue(kIncludeChildren, c.children ? 1 : 0);
    EXPECT_EQ(line(kSelects), c.selects);
  }
}

TEST_F(PanelLinesTest, WeightMapLineNamesTheObjectsCarryingTheMap) {
  filterBy(kWeightMapValue);
  const std::vector<std::string> maps = panel().choices(kWeightMap);
  // Picks a map by its index in the panel's choices. The `ASSERT` returns only from the lambda, so
  // the test goes on after a failure.
  const auto choose = [&](const std::string &map) {
    const auto at = std::find(maps.begin(), maps.end(), map);
    ASSERT_NE(at, maps.end()) << map;
    panel().setValue(kWeightMap, int(at - maps.begin()));
  };
  choose("Wet");
  EXPECT_EQ(line(kSelects), "2 of 5 objects carry the map: Jar, Jar clone");
  choose("Dirt");
  EXPECT_EQ(line(kSelects), "1 of 5 objects carry the map: Floor");
}

TEST_F(PanelLinesTest, LinesFollowTheSceneAndTheSettingsWithoutANewFrame) {
  filterBy(kItemName, "Car*");
  EXPECT_EQ(line(kSelects), "2 of 11 objects: Car (2), Carpet");
  // The line is read again with no new time, yet it already counts the added "Cart" (12 objects).
  scene().addNull("Cart");
  EXPECT_EQ(line(kSelects), "3 of 12 objects: Car (2), Carpet, Cart");
  panel().setValue(kFilterText, std::string("Car|Cart"));
  EXPECT_EQ(line(kSelects), "2 of 12 objects: Car, Cart");
}

TEST_F(PanelLinesTest, PatternCheckShowsBesideAPatternAndChangesNoMatch) {
  filterBy(kSurfaceName, "wood[|metal");
  // The position counts from 1, so in "wood[" the "[" is at 5.
  EXPECT_EQ(line(kPatternCheck), "the \"[\" at 5 is never closed by \"]\"");
  // The matcher's own reading stands: "metal" still picks Metal.
  EXPECT_EQ(line(kSelects), "1 of 6 surfaces: Metal");
  panel().setValue(kFilterText, std::string("wood*"));
  EXPECT_EQ(line(kPatternCheck), "");
  // List kinds keep picked names in "Filter", not a pattern.
  filterBy(kSurfaceListByScene);
  EXPECT_EQ(line(kPatternCheck), "");
}

}  // namespace
}  // namespace filter_testing

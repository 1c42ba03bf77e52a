// "LW Item Info 3" over the fixture scene, as a module walks it.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lwsdk/item.h>

#include "scene_fixture.h"

namespace host::testing {
namespace {

using ::testing::ElementsAre;

// Loads the fixture scene with useScene before fetching the item table, so every test starts from
// the same items.
class ItemInfoTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    useScene();
    info = global<LWItemInfo>(LWITEMINFO_GLOBAL);
    ASSERT_NE(info, nullptr);
  }

  // Collects the names of one type by starting at first and following next until LWITEM_NULL. The
  // results show that next stays within the type.
  std::vector<std::string> namesOfType(LWItemType type) {
    std::vector<std::string> names;
    for (LWItemID id = info->first(type); id; id = info->next(id)) names.push_back(info->name(id));
    return names;
  }

  // Collects a parent's children through firstChild and nextChild. nextChild needs the parent at
  // each step as well as the previous child.
  std::vector<std::string> childrenOf(LWItemID parent) {
    std::vector<std::string> names;
    for (LWItemID id = info->firstChild(parent); id; id = info->nextChild(parent, id)) {
      names.push_back(info->name(id));
    }
    return names;
  }

  LWItemInfo *info = nullptr;
};

TEST_F(ItemInfoTest, WalksItemsOfEachTypeInSceneOrder) {
  EXPECT_THAT(namesOfType(LWI_OBJECT), ElementsAre("Table", "Cup", "Cup (2)", "Floor"));
  EXPECT_THAT(namesOfType(LWI_LIGHT), ElementsAre("Key", "Fill"));
  EXPECT_THAT(namesOfType(LWI_CAMERA), ElementsAre("Camera"));
  // A type with no items and a type that does not exist both give LWITEM_NULL.
  EXPECT_EQ(info->first(LWI_BONE), LWITEM_NULL);
  EXPECT_EQ(info->first(-5), LWITEM_NULL);
}

TEST_F(ItemInfoTest, WalksTheHierarchy) {
  EXPECT_THAT(childrenOf(kTable), ElementsAre("Cup", "Cup (2)"));
  EXPECT_TRUE(childrenOf(kFloor).empty());
  EXPECT_EQ(info->parent(kCup), LWItemID(kTable));
  EXPECT_EQ(info->parent(kTable), LWITEM_NULL);
  EXPECT_EQ(info->type(kKey), LWI_LIGHT);
  // A null item reports the object type.
  EXPECT_EQ(info->type(kTable), LWI_OBJECT) << "a null is an object";
}

TEST_F(ItemInfoTest, TagsAreCommentLinesNumberedFromOne) {
  // Tags are numbered from 1 to numTags, so for the table's two tags, 0 and 3 give null.
  EXPECT_EQ(info->numTags(kTable), 2);
  EXPECT_STREQ(info->tag(kTable, 1), "#s:gloss=0.8;");
  EXPECT_STREQ(info->tag(kTable, 2), "*c:tint=1,0.2,0;");
  EXPECT_EQ(info->tag(kTable, 3), nullptr);
  EXPECT_EQ(info->tag(kTable, 0), nullptr);
  EXPECT_EQ(info->numTags(kCup), 0);
}

TEST_F(ItemInfoTest, ServersOfTheSceneAndOfItemsWithTheirFlags) {
  // Server numbers count from 1 within one class. Number 3 is null even though the scene holds a
  // third server of another class.
  EXPECT_STREQ(info->server(LWITEM_NULL, "MasterHandler", 1), "veskOther");
  EXPECT_STREQ(info->server(LWITEM_NULL, "MasterHandler", 2), "veskTessaline");
  EXPECT_EQ(info->server(LWITEM_NULL, "MasterHandler", 3), nullptr)
      << "a server of another class does not count";
  EXPECT_EQ(info->serverFlags(LWITEM_NULL, "MasterHandler", 1), 0u);
  EXPECT_EQ(info->serverFlags(LWITEM_NULL, "MasterHandler", 2), LWSRVF_DISABLED);
  EXPECT_STREQ(info->server(LWITEM_NULL, "ItemMotionHandler", 1), "notAMaster");

  EXPECT_STREQ(info->server(kCup, "ItemMotionHandler", 1), "wobble");
  EXPECT_EQ(info->serverFlags(kCup, "ItemMotionHandler", 1), LWSRVF_DISABLED);
  EXPECT_EQ(info->server(kCup2, "ItemMotionHandler", 1), nullptr);
  // A null class, or server number 0, answers null.
  EXPECT_EQ(info->server(kCup, nullptr, 1), nullptr);
  EXPECT_EQ(info->server(kCup, "ItemMotionHandler", 0), nullptr);
}

// Switching a master off in the scene is seen at once through the same table.
TEST_F(ItemInfoTest, ReadsTheSceneAsItIsNow) {
  // masters() is indexed from 0, so entry 1 is the server numbered 2 above. Enabling it clears the
  // disabled flag that was seen earlier.
  current().masters()[1].enabled = true;
  EXPECT_EQ(info->serverFlags(LWITEM_NULL, "MasterHandler", 2), 0u);
  current().item(kCup)->name = "Mug";
  EXPECT_STREQ(info->name(kCup), "Mug");
}

TEST_F(ItemInfoTest, PlacementParameters) {
  double v[3];
  info->param(kCup, LWIP_POSITION, 0.0, v);
  EXPECT_THAT(v, ElementsAre(0.0, 1.0, 2.0));
  info->param(kTable, LWIP_ROTATION, 0.0, v);
  // Rotations come in radians: a quarter turn is about 1.5708.
  EXPECT_NEAR(v[0], 1.5707963267948966, 1e-12) << "radians";
  // The world position combines the table's placement with the cup's local one, so it differs from
  // the local (0, 1, 2).
  info->param(kCup, LWIP_W_POSITION, 0.0, v);
  EXPECT_NEAR(v[0], 3.0, 1e-12) << "the table turns the cup's +Z towards +X";
  EXPECT_NEAR(v[1], 1.0, 1e-12);
  EXPECT_NEAR(v[2], 0.0, 1e-12);
  info->param(kCup, LWIP_SCALING, 0.0, v);
  EXPECT_THAT(v, ElementsAre(1.0, 1.0, 1.0));
}

TEST_F(ItemInfoTest, UnknownIdsAnswerNothing) {
  const LWItemID unknown = 4242;
  EXPECT_EQ(info->name(unknown), nullptr);
  EXPECT_EQ(info->type(unknown), LWI_NONE);
  EXPECT_EQ(info->next(unknown), LWITEM_NULL);
  EXPECT_EQ(info->firstChild(unknown), LWITEM_NULL);
  EXPECT_EQ(info->numTags(unknown), 0);
  EXPECT_EQ(info->server(unknown, "ItemMotionHandler", 1), nullptr);
  double v[3] = {9, 9, 9};
  // v starts as 9s, which shows that param writes zeros for an unknown id instead of leaving the
  // buffer as it was.
  info->param(unknown, LWIP_POSITION, 0.0, v);
  EXPECT_THAT(v, ElementsAre(0.0, 0.0, 0.0));
}

// After renumbering, the table answers to the new ids only.
TEST_F(ItemInfoTest, RenumberedItemsAnswerToTheirNewIds) {
  // renumber gives one pair for each old id, counting from 1, so old id n sits at index n - 1 and
  // its second member is the new id.
  const auto changes = current().renumber();
  EXPECT_EQ(info->name(kCup), nullptr);
  const LWItemID cup = changes[kCup - 1].second;
  EXPECT_STREQ(info->name(cup), "Cup");
  EXPECT_EQ(info->parent(cup), changes[kTable - 1].second);
}

TEST_F(ItemInfoTest, AResetLeavesAnEmptySceneBehindTheSameTable) {
  // The reset keeps the table the module holds, and that table then sees an empty scene.
  Host::instance().reset();
  EXPECT_EQ(global<LWItemInfo>(LWITEMINFO_GLOBAL), info);
  EXPECT_EQ(info->first(LWI_OBJECT), LWITEM_NULL);
  EXPECT_EQ(info->server(LWITEM_NULL, "MasterHandler", 1), nullptr);
}

}  // namespace
}  // namespace host::testing

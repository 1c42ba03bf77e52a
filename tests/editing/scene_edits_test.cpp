// The scene model's live edits: deleting an item as the application does
// (children to the top level, later items of its type renumbered) and
// renaming a surface with the polygons that name it.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/scene/scene.h>

namespace host::scene {
namespace {

// Rig (null) > Ball (object) > Lamp (light); Floor (object), Key (light),
// Camera, in that scene order.
class DeleteItemTest : public ::testing::Test {
 protected:
  // Builds the hierarchy described above, reading each id back from its add call so that the tests
  // compare against the ids the scene hands out. Ball and Floor share ball.lwo, which holds one
  // sphere.
  void SetUp() override {
    scene.addObjectFile("ball.lwo").addShape(SphereShape{});
    rig = scene.addNull("Rig").id;
    ball = scene.addObject("Ball", "ball.lwo", rig).id;
    lamp = scene.addItem(ItemType::Light, "Lamp", ball).id;
    floor = scene.addObject("Floor", "ball.lwo").id;
    key = scene.addItem(ItemType::Light, "Key").id;
    camera = scene.addItem(ItemType::Camera, "Camera").id;
  }

  // Finds an item by name, not id, because a deletion may renumber it. Throws std::logic_error
  // when no item has the name, so a missing item fails the test instead of being dereferenced.
  const Item &named(const std::string &name) const {
    for (const auto &item : scene.items()) {
      if (item->name == name) return *item;
    }
    throw std::logic_error("no item " + name);
  }

  Scene scene;
  // These are zero until SetUp fills them in; after removeItem, some of them hold ids the scene no
  // longer knows.
  LWItemID rig = 0, ball = 0, lamp = 0, floor = 0, key = 0, camera = 0;
};

// removeItem returns (old, new) id pairs: first Ball mapped to LWITEM_NULL, then Floor, the only
// later object, with a fresh id. Lamp is Ball's child but a light, so it keeps its id.
TEST_F(DeleteItemTest, LaterItemsOfItsTypeAreRenumberedAndTheOthersKeepTheirIds) {
  const std::vector<IdChange> changes = scene.removeItem(ball);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], IdChange(ball, LWITEM_NULL));
  EXPECT_EQ(changes[1].first, floor);
  EXPECT_NE(changes[1].second, floor);
  EXPECT_EQ(named("Floor").id, changes[1].second);
  EXPECT_EQ(scene.item(changes[1].second)->name, "Floor");
  EXPECT_EQ(scene.item(floor), nullptr);
  EXPECT_EQ(scene.item(ball), nullptr);
  for (LWItemID kept : {rig, lamp, key, camera}) EXPECT_NE(scene.item(kept), nullptr) << kept;
}

// Key is first moved under Lamp, so the test can see Lamp lose its deleted parent but keep its own
// child.
TEST_F(DeleteItemTest, ChildrenMoveToTheTopLevelAndKeepTheirOwnChildren) {
  scene.setParent(key, lamp);
  scene.removeItem(ball);
  EXPECT_EQ(named("Lamp").parent, LWITEM_NULL);
  EXPECT_EQ(scene.firstChild(rig), LWITEM_NULL);
  EXPECT_EQ(scene.firstChild(lamp), key);
}

// Key's parent must be rewritten to Floor's new id; otherwise it would still name Floor's old id,
// which no longer exists.
TEST_F(DeleteItemTest, ParentsFollowTheRenumbering) {
  scene.setParent(key, floor);  // Floor is renumbered when Ball goes
  scene.removeItem(ball);
  const LWItemID newFloor = named("Floor").id;
  EXPECT_EQ(named("Key").parent, newFloor);
  EXPECT_EQ(scene.firstChild(newFloor), key);
}

// The walk from firstItem(Light) yields only the two lights, in scene order, and ends at a zero
// id.
TEST_F(DeleteItemTest, TheObjectListAndWalksLeaveTheItemOut) {
  scene.removeItem(ball);
  ASSERT_EQ(scene.objectItems().size(), 1u);
  EXPECT_EQ(scene.objectItems().front()->name, "Floor");
  std::vector<std::string> lights;
  for (LWItemID id = scene.firstItem(ItemType::Light); id; id = scene.nextItem(id)) {
    lights.push_back(scene.item(id)->name);
  }
  EXPECT_EQ(lights, (std::vector<std::string>{"Lamp", "Key"}));
}

// removeItem throws std::invalid_argument for an id it does not hold, and all six items remain.
TEST_F(DeleteItemTest, AnUnknownIdChangesNothing) {
  EXPECT_THROW(scene.removeItem(9999), std::invalid_argument);
  EXPECT_EQ(scene.items().size(), 6u);
}

// Floor's old id is freed by the renumbering, not by a deletion; a new null must take neither that
// id nor Ball's.
TEST_F(DeleteItemTest, NewIdsAreNeverOnesUsedBefore) {
  const LWItemID deleted = floor;
  scene.removeItem(ball);
  const Item &added = scene.addNull("New");
  EXPECT_NE(added.id, deleted);
  EXPECT_NE(added.id, ball);
}

TEST(RenameSurface, PolygonsAndShapesFollowTheName) {
  Scene scene;
  ObjectFile &file = scene.addObjectFile("two.lwo");
  file.addShape(BoxShape{{1, 1, 1}, {1, 1, 1}, {}, "A"});
  file.addShape(SphereShape{1, 6, 3, {4, 0, 0}, "B"});
  scene.addMissingSurfaces(file);
  scene.renameSurface(*file.findSurface("A"), "Paint");
  EXPECT_EQ(file.findSurface("A"), nullptr);
  ASSERT_NE(file.findSurface("Paint"), nullptr);
  const auto named = [&](const std::string &name) {
    return std::count_if(file.mesh.polygons.begin(), file.mesh.polygons.end(),
                         [&](const Polygon &polygon) { return polygon.surface == name; });
  };
  EXPECT_EQ(named("A"), 0);
  // Six is every polygon of the box, the only shape on surface A; the sphere's polygons keep B.
  EXPECT_EQ(named("Paint"), 6);
  EXPECT_EQ(std::get<BoxShape>(file.shapes[0]).surface, "Paint");
  EXPECT_EQ(std::get<SphereShape>(file.shapes[1]).surface, "B");
}

// Renaming A to B, a name the file already has, throws and leaves A where it was.
TEST(RenameSurface, ANameTakenInTheFileIsRefused) {
  Scene scene;
  ObjectFile &file = scene.addObjectFile("two.lwo");
  file.addShape(BoxShape{{1, 1, 1}, {1, 1, 1}, {}, "A"});
  file.addShape(SphereShape{1, 6, 3, {4, 0, 0}, "B"});
  scene.addMissingSurfaces(file);
  EXPECT_THROW(scene.renameSurface(*file.findSurface("A"), "B"), std::invalid_argument);
  EXPECT_NE(file.findSurface("A"), nullptr);
}

}  // namespace
}  // namespace host::scene

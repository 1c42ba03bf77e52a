// The scene model: hierarchy and renumbering, primitives, envelopes and
// animated parameters.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lwsdk/vparm.h>

#include <host/scene/placement.h>
#include <host/scene/scene.h>

namespace host::scene {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Follows firstItem then nextItem until the id comes back as 0 (LWITEM_NULL), so the ids come out
// in scene order for one item type only.
std::vector<LWItemID> walk(const Scene &scene, ItemType type) {
  std::vector<LWItemID> ids;
  for (LWItemID id = scene.firstItem(type); id; id = scene.nextItem(id)) ids.push_back(id);
  return ids;
}

// Lists only direct children: nextChild is asked with the parent each time, and the walk stops at
// the first null id.
std::vector<std::string> childNames(const Scene &scene, LWItemID parent) {
  std::vector<std::string> names;
  for (LWItemID id = scene.firstChild(parent); id; id = scene.nextChild(parent, id)) {
    names.push_back(scene.item(id)->name);
  }
  return names;
}

// Items of other types and other parents interleave; walks skip them.
class HierarchyTest : public ::testing::Test {
 protected:
  // Scene order is Rig, Lamp, Box, other Box, Camera, third Box, so a light and a camera sit
  // between the objects, and children of rig are split by a top-level Box.
  void SetUp() override {
    scene.addObjectFile("box.lwo").addShape(BoxShape{});
    rig = scene.addNull("Rig").id;
    lamp = scene.addItem(ItemType::Light, "Lamp", rig).id;
    box = scene.addObject("Box", "box.lwo", rig).id;
    other = scene.addObject("Box", "box.lwo").id;
    scene.addItem(ItemType::Camera, "Camera");
    // third hangs under box, so it is a grandchild of rig and must not show up in rig's direct
    // children.
    third = scene.addObject("Box", "box.lwo", box).id;
  }

  Scene scene;
  LWItemID rig, lamp, box, other, third;
};

TEST_F(HierarchyTest, WalksFollowSceneOrder) {
  // The null rig counts in the object walk, but only the three file-loading items appear in
  // objectItems below.
  EXPECT_THAT(walk(scene, ItemType::Object), ElementsAre(rig, box, other, third));
  EXPECT_THAT(walk(scene, ItemType::Light), ElementsAre(lamp));
  EXPECT_THAT(childNames(scene, rig), ElementsAre("Lamp", "Box"));
  EXPECT_EQ(scene.nextChild(rig, third), LWITEM_NULL) << "third is not a child of rig";
  EXPECT_EQ(scene.firstChild(LWITEM_NULL), LWITEM_NULL);
  EXPECT_EQ(scene.objectItems().size(), 3u) << "the null loads no file";
  // Ids a module makes up find nothing, however far past the scene's.
  for (LWItemID unknown : {LWItemID(0), LWItemID(third + 1), LWItemID(0xFFFFFFFFu)}) {
    EXPECT_EQ(scene.item(unknown), nullptr) << unknown;
    EXPECT_EQ(scene.nextChild(rig, unknown), LWITEM_NULL) << unknown;
  }
}

// The objects are kept as files are set: a null that loads a file later
// takes its place in scene order, and setting a file again moves nothing.
TEST_F(HierarchyTest, ObjectsStayInSceneOrderWhenANullLoadsAFileLater) {
  // rig loads a file only now, after box and other were already objects, yet it must come first;
  // other already loads box.lwo and must not move or be listed twice.
  scene.setObjectFile(*scene.item(rig), "box.lwo");
  scene.setObjectFile(*scene.item(other), "box.lwo");
  std::vector<LWItemID> objects;
  for (const Item *item : scene.objectItems()) objects.push_back(item->id);
  EXPECT_THAT(objects, ElementsAre(rig, box, other, third));
}

// Walking surface by surface gives surfaces() order, across files without
// surfaces and surfaces added to an earlier file later.
TEST(Surfaces, EachLeadsToTheNextInSceneOrder) {
  Scene scene;
  ObjectFile &first = scene.addObjectFile("a.lwo");
  // A2 is added to the first file after C1's file exists, so creation order (A1, C1, A2) differs
  // from the expected file-by-file order (A1, A2, C1).
  scene.addSurface(first, "A1");
  scene.addObjectFile("empty.lwo");
  ObjectFile &third = scene.addObjectFile("c.lwo");
  scene.addSurface(third, "C1");
  scene.addSurface(first, "A2");
  std::vector<Surface *> walked;
  const std::vector<Surface *> all = scene.surfaces();
  // surfaceAfter returns null after the last surface, and it must skip empty.lwo, which has none.
  for (Surface *at = all.front(); at; at = scene.surfaceAfter(*at)) walked.push_back(at);
  EXPECT_EQ(walked, all);
  std::vector<std::string> names;
  for (const Surface *surface : all) names.push_back(surface->name);
  EXPECT_THAT(names, ElementsAre("A1", "A2", "C1"));
  // objectFile looks a file up by its name and gives nullptr for one never added.
  EXPECT_EQ(scene.objectFile("c.lwo"), &third);
  EXPECT_EQ(scene.objectFile("b.lwo"), nullptr);
}

// Children are listed in scene order whatever order they were given their
// parent in.
TEST_F(HierarchyTest, ChildrenFollowSceneOrderAfterReparenting) {
  // Moving third first and lamp second checks that child order comes from scene position, not from
  // the order of reparenting.
  scene.setParent(third, rig);
  scene.setParent(lamp, box);
  EXPECT_THAT(childNames(scene, rig), ElementsAre("Box", "Box"));
  EXPECT_THAT(childNames(scene, box), ElementsAre("Lamp"));
  scene.setParent(lamp, rig);
  // Lamp was reparented last but comes earliest in the scene, so it is listed first under rig.
  EXPECT_THAT(childNames(scene, rig), ElementsAre("Lamp", "Box", "Box"));
  EXPECT_EQ(scene.firstChild(box), LWITEM_NULL);
}

// Each further item loading the same file gets " (n)", where n counts the items that load it at
// that point.
TEST_F(HierarchyTest, EveryLoadOfAFileHasItsOwnReferenceName) {
  EXPECT_EQ(scene.item(box)->referenceName, "box.lwo");
  EXPECT_EQ(scene.item(other)->referenceName, "box.lwo (2)");
  EXPECT_EQ(scene.item(third)->referenceName, "box.lwo (3)");
  // An item that stops loading the file no longer counts for the next one.
  scene.addObjectFile("ball.lwo");
  scene.setObjectFile(*scene.item(third), "ball.lwo");
  EXPECT_EQ(scene.item(third)->referenceName, "ball.lwo");
  // Only box and other still load box.lwo, so the new item is the third load and gets "box.lwo
  // (3)" again.
  EXPECT_EQ(scene.addObject("Fourth", "box.lwo").referenceName, "box.lwo (3)");
}

TEST_F(HierarchyTest, ParentsCannotFormACycle) {
  // third is under box, which is under rig, so making third rig's parent would close a loop; a
  // parent of itself, or an id no item has, is refused the same way.
  EXPECT_THROW(scene.setParent(rig, third), std::invalid_argument);
  EXPECT_THROW(scene.setParent(rig, rig), std::invalid_argument);
  EXPECT_THROW(scene.setParent(rig, 999), std::invalid_argument);
  // A null parent is allowed and makes third a top-level item.
  scene.setParent(third, LWITEM_NULL);
  EXPECT_EQ(scene.item(third)->parent, LWITEM_NULL);
}

TEST_F(HierarchyTest, RenumberingGivesFreshIdsAndKeepsTheHierarchy) {
  const std::vector<LWItemID> before = walk(scene, ItemType::Object);
  // renumber returns one (old, new) pair per item, with rig's pair first, as asserted below.
  const auto changes = scene.renumber();
  ASSERT_EQ(changes.size(), scene.items().size());
  for (const auto &[oldId, newId] : changes) {
    EXPECT_EQ(scene.item(oldId), nullptr) << "old id " << oldId << " still names an item";
    ASSERT_NE(scene.item(newId), nullptr);
    // New ids must collide with no id the objects had before, or old references could silently
    // reach another item.
    for (LWItemID earlier : before) EXPECT_NE(newId, earlier);
  }
  const LWItemID newRig = changes[0].second;
  EXPECT_THAT(changes[0], Pair(rig, newRig));
  // The children are still found under rig's new id, so parent links were rewritten along with the
  // ids.
  EXPECT_THAT(childNames(scene, newRig), ElementsAre("Lamp", "Box"));
  EXPECT_EQ(walk(scene, ItemType::Object).size(), before.size());
  const auto again = scene.renumber();
  EXPECT_NE(again[0].second, newRig) << "a second renumbering does not reuse ids";
}

// Worked example: box at (0,0,1) is scaled by 2 to (0,0,2), turned by heading 90 to (2,0,0), then
// moved by (10,0,0), giving (12,0,0).
TEST_F(HierarchyTest, WorldPositionGoesThroughParents) {
  scene.item(rig)->transform.position = {10, 0, 0};
  scene.item(rig)->transform.rotation = {90, 0, 0};
  scene.item(rig)->transform.scale = {2, 2, 2};
  scene.item(box)->transform.position = {0, 0, 1};
  const Vec3 world = worldPosition(scene, *scene.item(box));
  EXPECT_NEAR(world[0], 12.0, 1e-12) << "heading 90 turns +Z towards +X";
  EXPECT_NEAR(world[1], 0.0, 1e-12);
  EXPECT_NEAR(world[2], 0.0, 1e-12);
}

// Newell's normal, robust for quads.
Vec3 normalOf(const Mesh &mesh, const Polygon &polygon) {
  Vec3 n{0, 0, 0};
  for (size_t i = 0; i < polygon.vertices.size(); ++i) {
    const Vec3f &a = mesh.points[polygon.vertices[i]];
    const Vec3f &b = mesh.points[polygon.vertices[(i + 1) % polygon.vertices.size()]];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return n;
}

// Plain average of the vertex positions: each coordinate is divided by the vertex count as it is
// added.
Vec3 centroidOf(const Mesh &mesh, const Polygon &polygon) {
  Vec3 c{0, 0, 0};
  for (uint32_t v : polygon.vertices) {
    for (int k = 0; k < 3; ++k) c[k] += mesh.points[v][k] / polygon.vertices.size();
  }
  return c;
}

// The sign convention of the first three vertices must agree with the
// polygon's overall turning, or the renderer sees it from behind.
Vec3 firstCornerNormal(const Mesh &mesh, const Polygon &polygon) {
  const Vec3f &p0 = mesh.points[polygon.vertices[0]];
  const Vec3f &p1 = mesh.points[polygon.vertices[1]];
  const Vec3f &p2 = mesh.points[polygon.vertices[2]];
  const Vec3 a{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const Vec3 b{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Vec3 &a, const Vec3 &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// For the box, every face keeps its own grid of points, so the counts fit 2, 1 and 3 segments: 52
// points and 22 quads; the sphere has 2 poles plus 8 points on each of 3 rings, and 8 × 4
// polygons.
TEST(Primitives, FaceAwayFromTheirCentre) {
  const Vec3 center{1, 2, 3};
  const struct {
    const char *name;
    Mesh mesh;
    size_t points, polygons;
  } cases[] = {
      {"box", buildMesh(BoxShape{{2, 1, 3}, {2, 1, 3}, center, "S"}), 2 * (6 + 12 + 8), 22},
      {"sphere", buildMesh(SphereShape{1.5, 8, 4, center, "S"}), 2 + 8 * 3, 8 * 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mesh.points.size(), c.points);
    EXPECT_EQ(c.mesh.polygons.size(), c.polygons);
    for (const Polygon &polygon : c.mesh.polygons) {
      const Vec3 centroid = centroidOf(c.mesh, polygon);
      const Vec3 out{centroid[0] - center[0], centroid[1] - center[1], centroid[2] - center[2]};
      // out points from the shape's centre to the polygon's centroid; a positive dot product with
      // both normals means the polygon faces outward.
      EXPECT_GT(dot(normalOf(c.mesh, polygon), out), 0.0);
      EXPECT_GT(dot(firstCornerNormal(c.mesh, polygon), out), 0.0);
    }
  }
}

TEST(Primitives, PlaneFacesUp) {
  // 2 × 3 segments give 3 × 4 = 12 grid points and 6 quads.
  const Mesh mesh = buildMesh(PlaneShape{2, 4, {2, 3}, {0, 0, 0}, "S"});
  EXPECT_EQ(mesh.points.size(), 12u);
  ASSERT_EQ(mesh.polygons.size(), 6u);
  for (const Polygon &polygon : mesh.polygons) {
    EXPECT_GT(firstCornerNormal(mesh, polygon)[1], 0.0);
  }
}

// The second shape's polygons index its own points, past the first's.
TEST(Primitives, AShapeAppendedToAMeshIndexesItsOwnPoints) {
  const Mesh box = buildMesh(BoxShape{{1, 1, 1}, {1, 1, 1}, {}, "A"});
  const Mesh ball = buildMesh(SphereShape{1, 6, 3, {4, 0, 0}, "B"});
  Mesh joined = box;
  // After append, each ball polygon's indices must be shifted by the box's point count so that
  // they still reach the ball's own points.
  joined.append(Mesh(ball));
  ObjectFile file;
  file.addShape(BoxShape{{1, 1, 1}, {1, 1, 1}, {}, "A"});
  file.addShape(SphereShape{1, 6, 3, {4, 0, 0}, "B"});
  // The same check runs on a plain append and on ObjectFile::addShape, so both paths must offset
  // indices alike.
  for (const Mesh *mesh : {&joined, &file.mesh}) {
    ASSERT_EQ(mesh->points.size(), box.points.size() + ball.points.size());
    ASSERT_EQ(mesh->polygons.size(), box.polygons.size() + ball.polygons.size());
    EXPECT_EQ(mesh->polygons.front(), box.polygons.front());
    for (std::size_t i = 0; i < ball.polygons.size(); ++i) {
      const Polygon &appended = mesh->polygons[box.polygons.size() + i];
      EXPECT_EQ(appended.surface, "B");
      for (std::size_t v = 0; v < appended.vertices.size(); ++v) {
        EXPECT_EQ(mesh->points[appended.vertices[v]], ball.points[ball.polygons[i].vertices[v]]);
      }
    }
  }
}

TEST(Primitives, RefuseWhatTheyCannotBuild) {
  // A zero size, too many segments, too few sides and a NaN radius are each refused with
  // invalid_argument rather than built.
  EXPECT_THROW(buildMesh(PlaneShape{0, 1, {1, 1}, {}, "S"}), std::invalid_argument);
  EXPECT_THROW(buildMesh(BoxShape{{1, 1, 1}, {1, kMaxSegments + 1, 1}, {}, "S"}),
               std::invalid_argument);
  EXPECT_THROW(buildMesh(SphereShape{1, 2, 4, {}, "S"}), std::invalid_argument);
  EXPECT_THROW(buildMesh(SphereShape{NAN, 8, 4, {}, "S"}), std::invalid_argument);
}

TEST(Envelopes, InterpolateBetweenKeysAndHoldOutside) {
  Envelope envelope;
  // An envelope without keys evaluates to 0.
  EXPECT_EQ(envelope.evaluate(1.0), 0.0) << "no keys";
  envelope.setValue(2.0, 10.0);
  envelope.setValue(0.0, 0.0);
  envelope.setValue(1.0, 4.0);
  envelope.setValue(1.0, 5.0);  // changes the key rather than adding one
  ASSERT_EQ(envelope.keys.size(), 3u);
  // Keys (0,0), (1,5), (2,10): halfway points give 2.5 and 7.5 by straight-line interpolation;
  // times before the first key hold 0 and times after the last hold 10.
  const std::pair<double, double> cases[] = {{-1.0, 0.0}, {0.0, 0.0},  {0.5, 2.5}, {1.0, 5.0},
                                             {1.5, 7.5},  {2.0, 10.0}, {9.0, 10.0}};
  for (const auto &[time, value] : cases) EXPECT_DOUBLE_EQ(envelope.evaluate(time), value) << time;
  EXPECT_TRUE(envelope.removeKey(envelope.keys[1].handle));
  // With the middle key gone, time 1 lies halfway between 0 and 10, so it still gives 5.
  EXPECT_DOUBLE_EQ(envelope.evaluate(1.0), 5.0);
}

TEST(ChannelGroups, DestroyingAGroupTakesItsSubgroupsAndFreesItsEnvelopes) {
  Channels channels;
  ChannelGroup *top = channels.createGroup("top");
  ChannelGroup *sub = channels.createGroup("sub", top->handle);
  ChannelGroup *keep = channels.createGroup("keep");
  Envelope *inSub = channels.createEnvelope("e", sub->handle);
  // A parent handle that names no group gives nullptr instead of a group at the top level.
  EXPECT_EQ(channels.createGroup("orphan", 12345), nullptr);
  EXPECT_EQ(channels.nextGroup(0, 0), top);
  // nextGroup with the top-level scope steps from top straight to keep, passing over the nested
  // sub.
  EXPECT_EQ(channels.nextGroup(0, top->handle), keep);
  EXPECT_EQ(channels.nextGroup(0, sub->handle), nullptr) << "sub is no top-level group";
  const Handle subHandle = sub->handle;
  channels.destroyGroup(top->handle);
  EXPECT_EQ(channels.group(subHandle), nullptr);
  EXPECT_EQ(channels.nextGroup(0, 0), keep);
  // The envelope itself is still reachable through inSub, but it no longer belongs to a group
  // (group 0).
  EXPECT_EQ(inSub->group, 0u);
}

TEST(Parameters, AreConstantUntilKeyedThenFollowTheirKeys) {
  Channels channels;
  Parameters parameters(channels);
  const Handle group = channels.createGroup("g")->handle;
  Parameter &colour = *parameters.create(LWVP_COLOR, "Tint", group);
  const double red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
  double out[3];
  parameters.setValue(colour, 5.0, red);
  EXPECT_FALSE(colour.animated());
  // value returns the channel count (3 for a colour) and ignores the time while the parameter has
  // no keys.
  EXPECT_EQ(parameters.value(colour, 99.0, out), 3);
  EXPECT_THAT(out, ElementsAre(1, 0, 0));

  parameters.setKey(colour, 0.0, red);
  // Once a key exists, setValue adds a key at that time instead of replacing the constant, so time
  // 1 lies halfway from red to blue.
  parameters.setValue(colour, 2.0, blue);  // animated now: a key
  parameters.value(colour, 1.0, out);
  EXPECT_THAT(out, ElementsAre(0.5, 0, 0.5));
  // Each channel gets an envelope in the given group, named after the parameter plus a channel
  // suffix.
  EXPECT_EQ(channels.nextEnvelope(group, 0)->name, "Tint.R");

  Parameter &copy = *parameters.create(LWVP_COLOR, "Copy", 0);
  ASSERT_TRUE(parameters.copy(copy, colour));
  parameters.value(copy, 1.0, out);
  EXPECT_THAT(out, ElementsAre(0.5, 0, 0.5));
  EXPECT_NE(copy.envelopes[0], colour.envelopes[0]) << "the copy has envelopes of its own";
  // Copying between a colour and a percent parameter fails.
  EXPECT_FALSE(parameters.copy(*parameters.create(LWVP_PERCENT, "P", 0), colour));

  const Handle envelope = colour.envelopes[0];
  parameters.destroy(colour.handle);
  // Destroying the parameter also removes its envelopes from channels.
  EXPECT_EQ(channels.envelope(envelope), nullptr);
  // An unknown parameter type yields nullptr.
  EXPECT_EQ(parameters.create(0x77, "bad", 0), nullptr);
}

}  // namespace
}  // namespace host::scene

// "LW Object Info 4" with its mesh information, and "Scene Objects 4", over
// the fixture scene.
#include <cstdint>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lwsdk/object.h>

#include <host/nodes/sample_values.h>

#include "scene_fixture.h"

namespace host::testing {
namespace {

using ::testing::ElementsAre;

// Each test gets the fixture scene made current and the two global services fetched from it; SetUp
// asserts both are non-null, so the tests below dereference them without checks.
class ObjectServicesTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    useScene();
    info = global<LWObjectInfo>(LWOBJECTINFO_GLOBAL);
    objects = global<LWObjectFuncs>(LWOBJECTFUNCS_GLOBAL);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(objects, nullptr);
  }

  LWObjectInfo *info = nullptr;
  LWObjectFuncs *objects = nullptr;
};

TEST_F(ObjectServicesTest, ObjectItemsAndTheirFiles) {
  EXPECT_STREQ(info->filename(kCup), "Objects/Cup.lwo");
  EXPECT_STREQ(info->filename(kCup2), "Objects/Cup.lwo");
  EXPECT_EQ(info->numPoints(kCup), 4);
  EXPECT_EQ(info->numPolygons(kFloor), 4);
  // kTable is a null and kKey a light in the fixture, and 4242 names no item at all; each of the
  // three gives a null filename, zero points and no mesh view, rather than failing.
  for (LWItemID noMesh : {LWItemID(kTable), LWItemID(kKey), LWItemID(4242)}) {
    EXPECT_EQ(info->filename(noMesh), nullptr) << noMesh;
    EXPECT_EQ(info->numPoints(noMesh), 0) << noMesh;
    EXPECT_EQ(info->meshInfo(noMesh, 0), nullptr) << noMesh;
  }
}

TEST_F(ObjectServicesTest, MeshInfoGivesPolygonsWithSurfacesAndPoints) {
  // A view from meshInfo must be handed back with destroy; every test here calls it once per view
  // it opens.
  LWMeshInfo *mesh = info->meshInfo(kCup, 0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->numPoints(mesh), 4);
  ASSERT_EQ(mesh->numPolygons(mesh), 2);
  // Polygons and points are indexed from 0 in file order, so index 1 is the Cup's second polygon,
  // surfaced "Rim".
  LWPolID rim = mesh->polygon(mesh, 1);
  EXPECT_STREQ(mesh->polTag(mesh, mesh->polygon(mesh, 0), LWPTAG_SURF), "Glaze");
  EXPECT_STREQ(mesh->polTag(mesh, rim, LWPTAG_SURF), "Rim");
  // A tag type the polygon has no value for gives null, not an empty string.
  EXPECT_EQ(mesh->polTag(mesh, rim, LWID_('P', 'A', 'R', 'T')), nullptr);
  ASSERT_EQ(mesh->polSize(mesh, rim), 3);
  // Vertex index 1 of the rim is the mesh's point 2; index 3 is one past its three vertices and
  // gives null.
  EXPECT_EQ(mesh->polVertex(mesh, rim, 1), mesh->point(mesh, 2));
  EXPECT_EQ(mesh->polVertex(mesh, rim, 3), nullptr);
  float position[3];
  mesh->pntBasePos(mesh, mesh->polVertex(mesh, rim, 1), position);
  EXPECT_THAT(position, ElementsAre(1.0f, 1.0f, 0.0f));
  // Indexes outside the mesh, above or below, give null ids.
  EXPECT_EQ(mesh->polygon(mesh, 2), nullptr);
  EXPECT_EQ(mesh->point(mesh, -1), nullptr);

  // The callback counts its calls and returns 7 on the second; a non-zero return becomes the
  // result of scanPolys, so the result is 7 with two polygons visited.
  int visited = 0;
  EXPECT_EQ(
      mesh->scanPolys(
          mesh, [](void *n, LWPolID) { return ++*static_cast<int *>(n) == 2 ? 7 : 0; }, &visited),
      7);
  EXPECT_EQ(visited, 2);
  mesh->destroy(mesh);
}

// A polygon's own value of a point wins where the module asks for it; points
// without a value say so. A view opened outside a plug-in call (as a frame
// is prepared) answers from an index of the map, one opened inside a call
// by searching it: both answer alike.
TEST_F(ObjectServicesTest, WeightMapValuesPerPointAndPerPolygon) {
  // A value for a point the mesh does not have, which no id names.
  current().objectFile("Objects/Cup.lwo")->mesh.findMap(LWVMAP_WGHT, "wear")->pointValues[4] = {
      9.0f};
  // The SampleValues constructor needs light queries; an empty set is enough to stand for a
  // plug-in call.
  const LWLightQueries noLights{};
  for (const bool inCall : {false, true}) {
    SCOPED_TRACE(inCall ? "opened in a call" : "opened outside every call");
    std::optional<nodes::SampleValues> call;
    if (inCall) call.emplace(noLights);
    LWMeshInfo *mesh = info->meshInfo(kCup, 0);
    // A map is found by both its type and its name: a wrong name or a wrong type gives null.
    void *wear = mesh->pntVLookup(mesh, LWVMAP_WGHT, "wear");
    ASSERT_NE(wear, nullptr);
    EXPECT_EQ(mesh->pntVLookup(mesh, LWVMAP_WGHT, "none"), nullptr);
    EXPECT_EQ(mesh->pntVLookup(mesh, LWVMAP_TXUV, "wear"), nullptr);
    EXPECT_EQ(mesh->pntVSelect(mesh, wear), 1);

    const LWPolID rim = mesh->polygon(mesh, 1);
    const LWPolID glaze = mesh->polygon(mesh, 0);
    // Turns a raw integer into a point id that point() never handed out, to check that foreign ids
    // are refused.
    const auto id = [](std::uintptr_t raw) { return reinterpret_cast<LWPntID>(raw); };
    // Point 2 has no value of its own, but the rim gives it 0.75 and the glaze none. Point 0 has
    // its own value 0.25, yet asked through the rim it is not found: a per-polygon lookup does not
    // fall back to the point's own value.
    const struct {
      LWPntID point;
      LWPolID polygon;
      int found;
      float value;
    } cases[] = {
        {mesh->point(mesh, 0), nullptr, 1, 0.25f},
        {mesh->point(mesh, 1), nullptr, 1, 0.5f},
        {mesh->point(mesh, 2), nullptr, 0, 0.0f},
        {mesh->point(mesh, 2), rim, 1, 0.75f},
        {mesh->point(mesh, 2), glaze, 0, 0.0f},
        {mesh->point(mesh, 0), rim, 0, 0.0f},
        {id(0), nullptr, 0, 0.0f},
        {id(5), nullptr, 0, 0.0f},
        {id(5), rim, 0, 0.0f},
    };
    for (const auto &c : cases) {
      // Every miss expects 0.0, the value set here, so a miss must leave it at 0.
      float value = 0.0f;
      const int found = c.polygon ? mesh->pntVPGet(mesh, c.point, c.polygon, &value)
                                  : mesh->pntVGet(mesh, c.point, &value);
      EXPECT_EQ(found, c.found) << "point id " << c.point;
      EXPECT_EQ(value, c.value) << "point id " << c.point;
    }
    // Another map selected on the same view answers for itself.
    EXPECT_EQ(mesh->pntVSelect(mesh, mesh->pntVLookup(mesh, LWVMAP_WGHT, "dirt")), 1);
    float value = 0.0f;
    // "dirt" has no value at point 0 but 1.0 at point 3, so the selection really moved off "wear".
    EXPECT_EQ(mesh->pntVGet(mesh, mesh->point(mesh, 0), &value), 0);
    EXPECT_EQ(mesh->pntVGet(mesh, mesh->point(mesh, 3), &value), 1);
    EXPECT_EQ(value, 1.0f);
    // Another mesh's map is not selectable here.
    LWMeshInfo *floor = info->meshInfo(kFloor, 0);
    // A map handle taken from the Cup's view is refused by the Floor's view, which then has
    // nothing selected.
    EXPECT_EQ(floor->pntVSelect(floor, wear), 0);
    EXPECT_EQ(floor->pntVGet(floor, floor->point(floor, 0), &value), 0);
    floor->destroy(floor);
    mesh->destroy(mesh);
  }
}

TEST_F(ObjectServicesTest, EachThreadCanHoldSeveralViewsAtOnce) {
  // Two views open at once must be distinct, and each keeps its own selected map.
  LWMeshInfo *a = info->meshInfo(kCup, 0);
  LWMeshInfo *b = info->meshInfo(kFloor, 0);
  ASSERT_NE(a, b);
  a->pntVSelect(a, a->pntVLookup(a, LWVMAP_WGHT, "dirt"));
  b->destroy(b);
  LWMeshInfo *c = info->meshInfo(kFloor, 1);
  // Destroying b and asking again gives back the same view, even for another value of the second
  // argument, and the reused view starts with no map selected.
  EXPECT_EQ(c, b) << "the view given back is reused";
  // With nothing selected the lookup returns 0 before it needs a place to write, so a null value
  // pointer is accepted.
  EXPECT_EQ(c->pntVGet(c, c->point(c, 0), nullptr), 0) << "with nothing selected";
  float value;
  // Destroying b left a's selection of "dirt" in place.
  EXPECT_EQ(a->pntVGet(a, a->point(a, 3), &value), 1);
  EXPECT_EQ(value, 1.0f);
  a->destroy(a);
  c->destroy(c);
}

TEST_F(ObjectServicesTest, SceneObjectsAreTheItemsThatLoadAFile) {
  // The three objects are numbered from 0 in scene order, so index 3 is past the end and -1 is
  // before it; both give null.
  ASSERT_EQ(objects->numObjects(), 3) << "the null is no object; Cup counts twice";
  EXPECT_STREQ(objects->userName(0), "Cup");
  EXPECT_STREQ(objects->userName(1), "Cup (2)");
  EXPECT_STREQ(objects->userName(2), "Floor");
  EXPECT_STREQ(objects->filename(1), "Objects/Cup.lwo");
  EXPECT_STREQ(objects->refName(0), "Objects/Cup.lwo");
  // The second load of the same file gets " (2)" added to its reference name, as "Cup (2)" does to
  // its user name.
  EXPECT_STREQ(objects->refName(1), "Objects/Cup.lwo (2)");
  EXPECT_EQ(objects->numPoints(2), 9);
  EXPECT_EQ(objects->numPolygons(0), 2);
  EXPECT_EQ(objects->filename(3), nullptr);
  EXPECT_EQ(objects->userName(-1), nullptr);
}

TEST_F(ObjectServicesTest, VertexMapsOfTheSceneByType) {
  // A second object file with a "wear" map: the name is listed once.
  scene::ObjectFile &extra = current().addObjectFile("extra.lwo");
  extra.addShape(scene::PlaneShape{});
  extra.mesh.map(LWVMAP_WGHT, "wear");
  extra.mesh.map(LWVMAP_WGHT, "shine");
  ASSERT_EQ(objects->numVMaps(LWVMAP_WGHT), 3);
  EXPECT_STREQ(objects->vmapName(LWVMAP_WGHT, 0), "wear");
  EXPECT_STREQ(objects->vmapName(LWVMAP_WGHT, 1), "dirt");
  EXPECT_STREQ(objects->vmapName(LWVMAP_WGHT, 2), "shine");
  EXPECT_EQ(objects->vmapName(LWVMAP_WGHT, 3), nullptr);
  // A weight map has one value per point.
  EXPECT_EQ(objects->vmapDim(LWVMAP_WGHT, 0), 1);
  // No object in the scene has a UV map, so the count is zero.
  EXPECT_EQ(objects->numVMaps(LWVMAP_TXUV), 0);
}

}  // namespace
}  // namespace host::testing

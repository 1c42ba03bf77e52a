// OBJ files: the reader on its own, and imports that turn groups into object
// items and materials into surfaces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/scene/obj_reader.h>
#include <host/scene/scene_file.h>

#include "scene_fixture.h"

namespace host::testing {
namespace {

using scene::readObj;
using scene::SceneError;
using ::testing::ElementsAre;

TEST(ObjReader, GroupsKeepOnlyThePointsTheirPolygonsUse) {
  const auto model = readObj(
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 5 5 5\n"
      "f 1 2 3\n"  // before any group
      "g Top\nusemtl Red\nf 4/1/1 -4 3//2\n"
      "o Bottom\nf 2 3 4 1\n"
      "g Top\nusemtl Blue\nf 1 2 4\n",  // Top again continues the group
      "m.obj");
  // The face before any group forms an unnamed group with the surface Default. "g Top" a second
  // time continues the first Top, so there are 3 groups, not 4.
  ASSERT_EQ(model.groups.size(), 3u);
  EXPECT_EQ(model.groups[0].name, "");
  EXPECT_EQ(model.groups[0].mesh.polygons[0].surface, "Default");
  // When the first Top face is read, 5 vertices are known, so -4 names vertex 2. Top's faces use
  // vertices 4, 2, 3 and then 1, renumbered 0 to 3 in order of first use, and vertex 5 is dropped.
  const scene::Mesh &top = model.find("Top")->mesh;
  ASSERT_EQ(top.polygons.size(), 2u);
  EXPECT_EQ(top.polygons[0].surface, "Red");
  EXPECT_EQ(top.polygons[1].surface, "Blue");
  EXPECT_THAT(top.polygons[0].vertices, ElementsAre(0u, 1u, 2u));
  EXPECT_EQ(top.points[0], (scene::Vec3f{0, 1, 0})) << "vertex 4 came first";
  EXPECT_EQ(top.points.size(), 4u) << "vertex 5 is used by no polygon";
  EXPECT_EQ(model.find("Bottom")->mesh.polygons[0].vertices.size(), 4u);
}

TEST(ObjReader, FileWithoutPolygonsHasNoGroups) {
  // Vertices alone make no group, and the warning says that nothing renders.
  const auto model = readObj("v 0 0 0\ng Empty\n# nothing\n", "m.obj");
  EXPECT_TRUE(model.groups.empty());
  EXPECT_THAT(model.warnings, ElementsAre("m.obj: holds no polygons; nothing of it renders"));
}

// Numbers as other tools write them, read as C's strtod reads them.
TEST(ObjReader, CoordinatesInEveryFormStrtodReads) {
  // Hex floats read as strtod reads them: 0X1.8P1 is 1.5 times 2, which is 3.
  const std::pair<const char *, scene::Vec3f> cases[] = {
      {"v +1 -1 +0.5", {1, -1, 0.5f}},          {"v 1. .5 -.25", {1, 0.5f, -0.25f}},
      {"v 1e2 2.5E-1 -3e+0", {100, 0.25f, -3}}, {"v 0x10 -0x1p-1 0X1.8P1", {16, -0.5f, 3}},
      {"v 1 2 3 0.5 0.25 1", {1, 2, 3}},  // a vertex colour, passed over
      {"v   1\t\t2    3   ", {1, 2, 3}},
  };
  for (const auto &[line, point] : cases) {
    SCOPED_TRACE(line);
    // A face is appended to each line because a file without polygons has no groups, and so there
    // would be no point to compare.
    const auto model = readObj(std::string(line) + "\nf 1 1 1\n", "m.obj");
    ASSERT_EQ(model.groups.size(), 1u);
    EXPECT_EQ(model.groups[0].mesh.points[0], point);
  }
}

// What an import passes over that the user may have meant is said once, with
// the line where there is one.
TEST(ObjReader, WarningsSayWhatWasLeftOut) {
  const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  struct Case {
    std::string text;
    size_t polygons;
    std::vector<std::string> warnings;
  };
  // In the first case the bare usemtl is the sixth line of the text, after three vertices, usemtl
  // Red and a face. The third case counts cstype, deg, curv and end as 4 unsupported statements.
  // Texture coordinates, normals, mtllib and smoothing groups pass without a warning.
  const Case cases[] = {
      {triangle + "usemtl Red\nf 1 2 3\nusemtl\nf 1 2 3\n",
       2,
       {"m.obj:6: 'usemtl' without a material name; the polygons that follow get the surface "
        "'Default'"}},
      {triangle + "p 1 2\nl 1 2 3\nl 2 3\n",
       0,
       {"m.obj: left out 1 point statement ('p'), 2 line statements ('l'); no polygons remain, "
        "nothing of it renders"}},
      {triangle + "f 1 2 3\nl 1 2\ncstype bspline\ndeg 3\ncurv 0 1 1 2 3\nend\n",
       1,
       {"m.obj: left out 1 line statement ('l'), 4 unsupported statements ('cstype', 'deg', "
        "'curv', 'end'); only its polygons are imported"}},
      {triangle + "vt 0 0\nvn 0 0 1\nmtllib a.mtl\ns off\nf 1/1/1 2/1/1 3/1/1\n", 1, {}},
      {"", 0, {"m.obj: holds no polygons; nothing of it renders"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const auto model = readObj(c.text, "m.obj");
    size_t polygons = 0;
    for (const auto &group : model.groups) polygons += group.mesh.polygons.size();
    EXPECT_EQ(polygons, c.polygons);
    EXPECT_EQ(model.warnings, c.warnings);
  }
  // The face after the bare usemtl falls back to the surface Default.
  const auto model = readObj(triangle + "usemtl Red\nf 1 2 3\nusemtl\nf 1 2 3\n", "m.obj");
  EXPECT_EQ(model.groups[0].mesh.polygons[1].surface, "Default");
}

// Encodes text as UTF-16 after a byte order mark, pairing each char with a zero byte in the order
// the endianness asks. Each char becomes one code unit, so this holds only for ASCII input.
std::string utf16(std::string_view ascii, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return bytes;
}

TEST(ObjReader, ByteOrderMarksAreReadNotImportedAsNothing) {
  const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\ng Tri\nf 1 2 3\n";
  // Both UTF-16 byte orders and the UTF-8 mark must give the same single group with no warnings.
  for (const std::string &bytes : {utf16(text, false), utf16(text, true), "\xEF\xBB\xBF" + text}) {
    const auto model = readObj(bytes, "m.obj");
    ASSERT_EQ(model.groups.size(), 1u);
    EXPECT_EQ(model.groups[0].name, "Tri");
    EXPECT_TRUE(model.warnings.empty());
  }
  // A group name beyond ASCII comes through as UTF-8.
  const std::string named = utf16("v 0 0 0\nf 1 1 1\ng ", false) + std::string("\xE9\0", 2) +
                            utf16("\nf 1 1 1\n", false).substr(2);
  EXPECT_NE(readObj(named, "m.obj").find("\xC3\xA9"), nullptr);

  // Byte offsets in these messages count from the start of the file, mark included. The first
  // input is 7 bytes long, which leaves a lone byte at offset 6.
  const std::pair<std::string, const char *> damaged[] = {
      {std::string("\xFF\xFEv\0 \0 ", 7), "m.obj: not valid UTF-16 (half a character at byte 6)"},
      {std::string("\xFF\xFE\0\xDC", 4),
       "m.obj: not valid UTF-16 (an unpaired low surrogate at byte 2)"},
      {std::string("\xFE\xFF\xD8\0\0v", 6),
       "m.obj: not valid UTF-16 (an unpaired high surrogate at byte 2)"},
  };
  for (const auto &[bytes, message] : damaged) {
    try {
      readObj(bytes, "m.obj");
      ADD_FAILURE() << "no error for " << message;
    } catch (const SceneError &error) {
      // Every UTF-16 error ends with the same advice appended.
      EXPECT_EQ(std::string(error.what()),
                std::string(message) + "; save the file as UTF-8 or ASCII");
    }
  }
}

TEST(ObjReader, ErrorsNameFileAndLine) {
  // Line counts in the messages include blank lines, and vertex numbers count from 1, so 0 is out
  // of range. Infinities and NaN are refused, as are '++1' and '1e', which are not wholly a
  // number.
  const std::pair<const char *, const char *> cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "m.obj:3: vertex 3 is out of range (2 vertices so far)"},
      {"v 0 0 0\nf 1 0 1\n", "m.obj:2: vertex 0 is out of range (1 vertices so far)"},
      {"v 0 0 0\nv 1 0 0\n\nf 1 2\n", "m.obj:4: a polygon needs at least 3 vertices, found 2"},
      {"v 0 zero 0\n", "m.obj:1: expected a vertex coordinate, found 'zero'"},
      {"v 0 0\n", "m.obj:1: expected a vertex coordinate, found ''"},
      {"v 0 0 0\nf 1 x 1\n", "m.obj:2: expected a vertex number, found 'x'"},
      {"v 1 inf 0\n", "m.obj:1: expected a vertex coordinate that is a finite number, found 'inf'"},
      {"v -NaN 0 0\n",
       "m.obj:1: expected a vertex coordinate that is a finite number, found '-NaN'"},
      {"v ++1 0 0\n", "m.obj:1: expected a vertex coordinate, found '++1'"},
      {"v 1e 0 0\n", "m.obj:1: expected a vertex coordinate, found '1e'"},
  };
  for (const auto &[text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      readObj(text, "m.obj");
      ADD_FAILURE() << "no error";
    } catch (const SceneError &error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST(ObjReader, PolygonsOfTooManyVerticesAreRefused) {
  std::string text = "v 0 0 0\nf";
  // The loop runs from 0 to kMaxPolygonVertices inclusive, one vertex more than the limit.
  // Repeating vertex 1 keeps every index in range.
  for (size_t i = 0; i <= scene::kMaxPolygonVertices; ++i) text += " 1";
  EXPECT_THROW(readObj(text, "m.obj"), SceneError);
}

// The import tests get a scratch folder for the scene and OBJ files they write.
class ObjImportTest : public SceneTest {
 protected:
  ScratchFolder folder_;
};

TEST_F(ObjImportTest, GroupsBecomeItemsAndMaterialsSurfaces) {
  folder_.write("models/pair.obj",
                "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 2 0 0\n"
                "o Left\nusemtl Stone\nf 1 2 3\n"
                "o Right\nusemtl Stone\nf 2 4 3\nusemtl Moss\nf 1 4 3\n");
  const std::string path =
      folder_.write("pair.scene",
                    "Null \"Pair\" {\n  Import \"models/pair.obj\" {\n    Surface \"Moss\" {\n"
                    "      Diffuse 0.25\n    }\n  }\n}\n");
  // The Import sits inside the null "Pair", so Pair is item 1 and the parent of Left (item 2) and
  // Right (item 3).
  scene::Scene &scene = services().loadScene(path);

  ASSERT_EQ(scene.items().size(), 3u);
  const scene::Item &left = *scene.item(2);
  const scene::Item &right = *scene.item(3);
  EXPECT_EQ(left.name, "Left");
  EXPECT_EQ(left.parent, 1u);
  EXPECT_EQ(left.objectFile, "models/pair.obj#Left");
  EXPECT_EQ(right.objectFile, "models/pair.obj#Right");

  // Right's surfaces come in order of first use, Stone then Moss, and the scene's Surface block
  // sets Moss's diffuse. Right's two faces use all 4 vertices, while Left uses one material.
  const scene::ObjectFile &rightFile = *scene.objectFile(right.objectFile);
  ASSERT_EQ(rightFile.surfaces.size(), 2u);
  EXPECT_EQ(rightFile.surfaces[0]->name, "Stone");
  EXPECT_EQ(rightFile.surfaces[1]->name, "Moss");
  EXPECT_EQ(rightFile.surfaces[1]->channels.diffuse, 0.25);
  EXPECT_EQ(rightFile.mesh.points.size(), 4u);
  EXPECT_EQ(scene.objectFile(left.objectFile)->surfaces.size(), 1u);
}

TEST_F(ObjImportTest, WarningsReachTheLoadedScene) {
  folder_.write("lines.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n");
  const std::string path = folder_.write("s.scene", "Import \"lines.obj\"\n");
  scene::Scene &scene = services().loadScene(path);
  // A file that yields no polygons adds no item. Its warning reaches the scene with the OBJ file's
  // full path in front.
  EXPECT_TRUE(scene.items().empty());
  EXPECT_THAT(scene.loadWarnings(),
              ElementsAre(folder_.file("lines.obj") +
                          ": left out 1 line statement ('l'); no polygons remain, nothing of it "
                          "renders"));
}

TEST_F(ObjImportTest, FileWithoutGroupsIsOneItemNamedAfterTheFile) {
  folder_.write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  const std::string path = folder_.write("s.scene", "Import \"tri.obj\"\n");
  scene::Scene &scene = services().loadScene(path);
  ASSERT_EQ(scene.items().size(), 1u);
  // Without groups the single item takes the file name without its extension, and its object file
  // is the plain path with no group part.
  EXPECT_EQ(scene.item(1)->name, "tri");
  EXPECT_EQ(scene.item(1)->objectFile, "tri.obj");
}

// A saved import names each group's file and group, and loads again from them.
TEST_F(ObjImportTest, SavedImportLoadsTheSameMeshes) {
  folder_.write("pair.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 2 0 0\ng A\nf 1 2 3\ng B\nf 2 4 3\n");
  const std::string first = folder_.write("first.scene", "Import \"pair.obj\"\n");
  // The scene is loaded straight, saved as text and loaded again, and each group's points and
  // polygons must match.
  const auto loaded = scene::loadScene(first);
  const std::string saved = folder_.file("saved.scene");
  scene::saveScene(*loaded, saved, blocks::Encoding::Text);
  const auto again = scene::loadScene(saved);
  for (const char *file : {"pair.obj#A", "pair.obj#B"}) {
    EXPECT_EQ(again->objectFile(file)->mesh.points, loaded->objectFile(file)->mesh.points);
    EXPECT_EQ(again->objectFile(file)->mesh.polygons, loaded->objectFile(file)->mesh.polygons);
  }
}

TEST_F(ObjImportTest, ErrorsNameTheSceneAndTheObjFile) {
  folder_.write("bad.obj", "v 0 0 0\nf 1 2 3\n");
  const std::string path = folder_.write("s.scene", "SceneVersion 1\nImport \"bad.obj\"\n");
  const std::string objPath = folder_.file("bad.obj");
  try {
    services().loadScene(path);
    FAIL() << "no error";
  } catch (const SceneError &error) {
    // The message nests the OBJ error, with its own path and line, inside the error for the
    // scene's Import line.
    EXPECT_EQ(std::string(error.what()), path + ":2: Import: cannot import 'bad.obj': " + objPath +
                                             ":2: vertex 2 is out of range (1 vertices so far)");
  }
  // services().loadScene fails before it replaces the current scene, which therefore stays empty.
  EXPECT_TRUE(current().items().empty()) << "the current scene stays as it was";
}

TEST_F(ObjImportTest, MaterialsTheFileLacksAreRefused) {
  folder_.write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Red\nf 1 2 3\n");
  const std::string path = folder_.write(
      "s.scene", "Import \"tri.obj\" {\n  Surface \"Blue\" {\n    Diffuse 0.5\n  }\n}\n");
  // The scene's Surface block names a material the OBJ file does not hold, and loading refuses it.
  EXPECT_THROW(scene::loadScene(path), SceneError);
}

TEST_F(ObjImportTest, MissingGroupOfASavedShapeIsAnError) {
  folder_.write("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng A\nf 1 2 3\n");
  // An ObjectFile block can name one group of an OBJ file directly. A group the file does not hold
  // is an error reported at that Obj line.
  const std::string path =
      folder_.write("s.scene", "ObjectFile \"x\" {\n  Obj \"tri.obj\" \"B\"\n}\n");
  try {
    scene::loadScene(path);
    FAIL() << "no error";
  } catch (const SceneError &error) {
    EXPECT_EQ(std::string(error.what()), path + ":2: Obj: no group 'B' in 'tri.obj'");
  }
}

}  // namespace
}  // namespace host::testing

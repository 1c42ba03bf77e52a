// Scene files: what a file turns into, what the host writes back, and the one
// message a bad file gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/scene/scene_file.h>

#include "scene_fixture.h"

namespace host::testing {
namespace {

using blocks::Encoding;
using scene::readScene;
using scene::SceneError;
using scene::writeScene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Parses the bytes under the name "in" and writes the result in the given encoding, so the output
// is always in the host's own layout whatever the input's layout was.
std::string reencode(const std::string &bytes, Encoding encoding) {
  return writeScene(*readScene(bytes, "in"), encoding);
}

// The host's own text is a fixed point: through binary and back it comes out
// the same, byte for byte.
TEST(SceneFileRoundTrip, TextThroughBinaryAndBackIsUnchanged) {
  // The fixture as written need not be host output, so it is first turned into host text; only
  // that text is expected to come back unchanged.
  const std::string text = reencode(kFixtureScene, Encoding::Text);
  const std::string binary = reencode(text, Encoding::Binary);
  // A binary scene starts with the four bytes "LWBK", which is how it is told apart from text.
  EXPECT_EQ(binary.substr(0, 4), "LWBK");
  EXPECT_EQ(reencode(binary, Encoding::Text), text);
}

TEST(SceneFileRoundTrip, ExampleScenesSurviveBothEncodings) {
  for (const char *name : {"simple.scene", "import.scene"}) {
    SCOPED_TRACE(name);
    // Each example is loaded from disk and then read again from memory; baseFolder stands in for
    // the file's folder, so relative references in it resolve as they did on load.
    const auto original = scene::loadScene((examplesFolder() / name).string());
    const std::string text = writeScene(*original, Encoding::Text);
    const std::string binary = writeScene(*original, Encoding::Binary);
    scene::SceneReadOptions options;
    options.baseFolder = examplesFolder().string();
    EXPECT_EQ(writeScene(*readScene(binary, "bin", options), Encoding::Text), text);
    EXPECT_EQ(writeScene(*readScene(text, "txt", options), Encoding::Text), text);
  }
}

// Saved data of a plug-in instance is kept as it was read, through both
// encodings, though the host does not know its blocks.
TEST(SceneFileRoundTrip, KeepsServerDataUnread) {
  // The Data block holds three top-level entries: a string, a nested block and a raw hex id. The
  // nested ITMS counts as one entry, and all of them come back equal after a binary round trip.
  const char *text = R"(Server "MasterHandler" "veskTessaline" {
  Data {
    FTST "wood*"
    ITMS {
      ITID 3
      ITTY 0
    }
    $424F4F50 u8:1
  }
}
)";
  const auto scene = readScene(text, "data.scene");
  ASSERT_EQ(scene->masters().size(), 1u);
  const auto &data = scene->masters()[0].data;
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0].id, blocks::makeId("FTST"));
  EXPECT_EQ(data[2].id, blocks::makeId("BOOP"));
  const std::string binary = writeScene(*scene, Encoding::Binary);
  EXPECT_EQ(readScene(binary, "bin")->masters()[0].data, data);
}

TEST(SceneFileRoundTrip, DataWithoutAnIdCannotBeWrittenInBinary) {
  // "FilterString" is a word, not a four-character id; text can keep it as read, but binary has no
  // way to write it, so only the binary write throws.
  const auto scene = readScene(
      "Server \"MasterHandler\" \"m\" {\n  Data {\n    FilterString 1\n  }\n}\n", "data.scene");
  EXPECT_NO_THROW(writeScene(*scene, Encoding::Text));
  EXPECT_THROW(writeScene(*scene, Encoding::Binary), SceneError);
}

// An item moved under one that comes after it: nesting would read back in
// another order (and so give items other ids), so the scene is written flat,
// each item naming its parent's number, and reads back in its own order with
// the same parents and children, in both encodings.
TEST(SceneFileRoundTrip, KeepsAnItemOrderThatNestingCannotGive) {
  // Items are numbered in creation order: Top 1, Crate 2, Ball 3 and Stand 4, with Ball and Stand
  // under Top. Moving Crate under Stand puts a child before its parent; nesting Crate inside Stand
  // would read back as Top, Ball, Stand, Crate.
  scene::Scene made;
  const LWItemID top = made.addNull("Top").id;
  const LWItemID crate = made.addNull("Crate").id;
  made.addNull("Ball", top);
  const LWItemID stand = made.addNull("Stand", top).id;
  made.setParent(crate, stand);
  for (const Encoding encoding : {Encoding::Text, Encoding::Binary}) {
    SCOPED_TRACE(encoding == Encoding::Text ? "text" : "binary");
    const std::string saved = writeScene(made, encoding);
    const auto read = readScene(saved, "in");
    std::vector<std::string> order, parents;
    for (const auto &item : read->items()) {
      order.push_back(item->name);
      // A top-level item's parent id finds no item, so it is listed as "-".
      const scene::Item *parent = read->item(item->parent);
      parents.push_back(parent ? parent->name : "-");
    }
    EXPECT_THAT(order, ElementsAre("Top", "Crate", "Ball", "Stand"));
    EXPECT_THAT(parents, ElementsAre("-", "Stand", "Top", "Top"));
    // The scene read back writes the same bytes again, so the flat layout is stable.
    EXPECT_EQ(writeScene(*read, encoding), saved);
  }
  // A scene whose order nesting gives is written nested, as before.
  scene::Scene nested;
  // Stand is created after Top, so nesting keeps the order, and no "Parent" keyword is written.
  nested.addNull("Stand", nested.addNull("Top").id);
  EXPECT_EQ(writeScene(nested, Encoding::Text).find("Parent"), std::string::npos);
}

TEST(SceneFile, ReadsWhatTheFixtureSays) {
  const auto scene = readScene(kFixtureScene, "fixture.scene");
  // Seven items, and items are looked up by the ids the fixture header gives them.
  ASSERT_EQ(scene->items().size(), 7u);
  const scene::Item &cup = *scene->item(kCup);
  EXPECT_EQ(cup.name, "Cup");
  EXPECT_EQ(cup.parent, kTable);
  EXPECT_EQ(cup.objectFile, "Objects/Cup.lwo");
  EXPECT_EQ(cup.transform.position, (scene::Vec3{0.0, 1.0, 2.0}));
  ASSERT_EQ(cup.servers.size(), 1u);
  EXPECT_FALSE(cup.servers[0].enabled);
  EXPECT_TRUE(scene->item(kTable)->isNull());
  // Item comments are kept as the exact strings written, in order.
  EXPECT_THAT(scene->item(kTable)->comments, ElementsAre("#s:gloss=0.8;", "*c:tint=1,0.2,0;"));
  EXPECT_EQ(scene->item(kKey)->light.type, scene::LightType::Spot);
  EXPECT_EQ(scene->item(kKey)->light.intensity, 0.8);
  EXPECT_EQ(scene->item(kKey)->light.falloff, scene::LightFalloff::None);
  EXPECT_EQ(scene->item(kFill)->light.falloff, scene::LightFalloff::InverseDistanceSquared);
  EXPECT_EQ(scene->item(kFill)->light.range, 4.0);
  EXPECT_EQ(scene->item(kCamera)->camera.aim, (scene::Vec3{0.0, 0.0, 0.0}));

  const scene::ObjectFile &cupFile = *scene->objectFile("Objects/Cup.lwo");
  EXPECT_EQ(cupFile.mesh.points.size(), 4u);
  // Rim is named by a polygon but has no Surface block; it still gets a surface, with default
  // channels, after Glaze.
  ASSERT_EQ(cupFile.surfaces.size(), 2u) << "Rim has no Surface block and still gets one";
  EXPECT_EQ(cupFile.surfaces[0]->name, "Glaze");
  EXPECT_EQ(cupFile.surfaces[1]->name, "Rim");
  EXPECT_EQ(cupFile.surfaces[0]->channels.specular, 0.5);
  EXPECT_TRUE(cupFile.surfaces[0]->channels.smoothing);
  EXPECT_EQ(cupFile.surfaces[1]->channels, scene::SurfaceChannels());
  EXPECT_EQ(scene->objectFile("Objects/Floor.lwo")->mesh.polygons.size(), 4u);
}

// Scenes written on Windows use either separator and CRLF line ends.
TEST(SceneFile, AcceptsWindowsLineEnds) {
  const auto scene =
      readScene("SceneVersion 1\r\nNull \"A\" {\r\n  Comment \"x\"\r\n}\r\n", "crlf");
  // Item ids start at 1, so item(1) is the first item in the file.
  EXPECT_EQ(scene->item(1)->comments.size(), 1u);
}

TEST(SceneFile, FieldOfViewBecomesAZoomFactor) {
  const auto scene = readScene("Camera \"C\" {\n  FieldOfView 90.0\n}\n", "fov");
  // A field of view is stored as a zoom factor; 90 degrees gives a zoom of 1.0 and converts back
  // to 90.
  EXPECT_NEAR(scene->item(1)->camera.zoom, 1.0, 1e-12);
  EXPECT_NEAR(scene->item(1)->camera.horizontalFieldOfView(), 90.0, 1e-9);
}

// The name of each bad scene becomes its test name and what PrintTo shows when a case fails.
struct BadScene {
  const char *name;
  const char *text;
  const char *message;  // the whole message, after "bad.scene:"
};

// Found by gtest through argument-dependent lookup, so a failing case is printed by its name and
// not as raw bytes.
void PrintTo(const BadScene &bad, std::ostream *out) {
  *out << bad.name;
}

class BadSceneTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, GivesOneMessageWithTheLine) {
  try {
    scene::SceneReadOptions options;
    // External files are off, so the Import case gives its in-memory refusal and no case touches
    // the disk.
    options.allowExternalFiles = false;
    readScene(GetParam().text, "bad.scene", options);
    FAIL() << "no error";
  } catch (const SceneError &error) {
    // The whole message must match: the file name, the line, and the text, with nothing else
    // added.
    EXPECT_EQ(std::string(error.what()), std::string("bad.scene:") + GetParam().message);
  }
}

const BadScene kBadScenes[] = {
    {"UnknownTopLevelBlock", "SceneVersion 1\nScenery 2\n",
     "2: unexpected block 'Scenery' at the top level (expected one of SceneVersion, Server, "
     "ChannelGroup, Envelope, ObjectFile, Object, Null, Light, Camera, Import)"},
    {"WrongVersion", "SceneVersion 2\n", "1: SceneVersion: this host reads version 1, found 2"},
    {"MisspeltChannel", "ObjectFile \"f\" {\n  Surface \"Red\" {\n    Colr 1.0 0.0 0.0\n  }\n}\n",
     "3: unexpected block 'Colr' in Surface (expected one of Color, Luminosity, Diffuse, Specular, "
     "Glossiness, Reflection, Transparency, RefractionIndex, Translucency, Bump, ColorHighlights, "
     "ColorFilter, DiffuseSharpness, AdditiveTransparency, ReflectionBlurring, RefractionBlurring, "
     "Smoothing, SmoothingAngle, Nodes, Shader)"},
    {"TooFewNumbers", "Null \"A\" {\n  Position 1.0 2.0\n}\n",
     "2: Position: expected 3 numbers (x y z), found the end of the block"},
    {"StringForANumber", "Null \"A\" {\n\n  Scale 1.0 \"big\" 1.0\n}\n",
     "3: Scale: expected 3 numbers (x y z), found \"big\""},
    {"OneValueTooMany", "Null \"A\" {\n  Position 1.0 2.0 3.0 4.0\n}\n",
     "2: Position: unexpected value 4.0"},
    {"ObjectWithoutFile", "\nObject \"Box\" {\n  Position 0.0 0.0 0.0\n}\n",
     "2: Object: 'Box' loads no File (a null is written Null)"},
    {"FileBeforeItsObjectFile", "Object \"Box\" {\n  File \"box.lwo\"\n}\n",
     "2: File: no ObjectFile 'box.lwo' (object files come before the items that load them)"},
    {"NullWithFile", "ObjectFile \"f\"\nNull \"N\" {\n  File \"f\"\n}\n",
     "3: File: not a block of Null items"},
    {"LightBlockOnACamera", "Camera \"C\" {\n  Intensity 1.0\n}\n",
     "2: Intensity: not a block of Camera items"},
    {"UnknownLightType", "Light \"L\" {\n  Type \"Laser\"\n}\n",
     "2: Type: expected Distant, Point, Spot, Linear or Area, found 'Laser'"},
    {"UnknownFalloff", "Light \"L\" {\n  Falloff \"Quadratic\"\n}\n",
     "2: Falloff: expected None, Linear, InverseDistance or InverseDistanceSquared, found "
     "'Quadratic'"},
    {"RangeNotAboveZero", "Light \"L\" {\n  Range 0.0\n}\n",
     "2: Range: the falloff's range must be above 0"},
    {"BooleanOutOfRange", "Server \"MasterHandler\" \"m\" {\n  Enabled 2\n}\n",
     "2: Enabled: expected 0 or 1, found 2"},
    {"PolygonPastItsPoints",
     "ObjectFile \"f\" {\n  Mesh {\n    Point 0.0 0.0 0.0\n    Point 1.0 0.0 0.0\n"
     "    Polygon \"S\" 0 1 2\n  }\n}\n",
     "5: Polygon: point 2 is not among the 2 points given before"},
    {"PolygonOfTwoPoints",
     "ObjectFile \"f\" {\n  Mesh {\n    Point 0.0 0.0 0.0\n    Point 1.0 0.0 0.0\n"
     "    Polygon \"S\" 0 1\n  }\n}\n",
     "5: Polygon: a polygon needs at least 3 points"},
    {"ZeroSegments", "ObjectFile \"f\" {\n  Box {\n    Segments 1 0 1\n  }\n}\n",
     "2: Box: the box's segments must be from 1 to 1024"},
    {"NegativeRadius", "ObjectFile \"f\" {\n  Sphere {\n    Radius -1.0\n  }\n}\n",
     "2: Sphere: the sphere's radius must be a positive number"},
    {"WeightForAMissingPoint",
     "ObjectFile \"f\" {\n  Plane\n  WeightMap \"w\" {\n    Point 4 1.0\n  }\n}\n",
     "4: Point: point 4 is not among the object's 4 points"},
    {"PolygonWeightOnAForeignVertex",
     "ObjectFile \"f\" {\n  Plane {\n    Segments 2 1\n  }\n  WeightMap \"w\" {\n"
     "    PolygonPoint 0 5 1.0\n  }\n}\n",
     "6: PolygonPoint: point 5 is no vertex of polygon 0"},
    {"SurfaceTwice", "ObjectFile \"f\" {\n  Surface \"S\"\n  Surface \"S\"\n}\n",
     "3: Surface: surface 'S' given twice"},
    {"ObjectFileTwice", "ObjectFile \"f\"\nObjectFile \"f\"\n",
     "2: ObjectFile: object file 'f' given twice"},
    {"KeyTwice", "Envelope \"E\" {\n  Key 0.0 1.0\n  Key 0.0 2.0\n}\n",
     "3: Key: a second key at time 0.0"},
    // Out of order, the first repeat in the file is the one named.
    {"KeyTwiceOutOfOrder",
     "Envelope \"E\" {\n  Key 2.0 1.0\n  Key 1.0 1.0\n  Key 3.0 1.0\n  Key 2.0 5.0\n"
     "  Key 1.0 5.0\n}\n",
     "5: Key: a second key at time 2.0"},
    {"NonFiniteNumber", "Null \"A\" {\n  Position f64:inf 0.0 0.0\n}\n",
     "2: Position: expected 3 numbers (x y z), found a non-finite number"},
    {"ZoomOfZero", "Camera \"C\" {\n  Zoom 0.0\n}\n", "2: Zoom: the zoom factor must be above 0"},
    {"UnclosedBlock", "Null \"A\" {\n  Comment \"x\"\n",
     "3: expected '}' to close block 'Null' opened on line 1, found the end of the input"},
    {"ImportRefusedInMemory", "Import \"a.obj\"\n",
     "1: Import: OBJ files are not read here ('a.obj')"},
    {"ParentPastTheLastItem", "Null \"A\" {\n  Parent 3\n}\nNull \"B\"\n",
     "2: Parent 3: the scene has 2 items, numbered from 1 in the order they are written"},
    {"ParentZero", "Null \"A\" {\n  Parent 0\n}\n",
     "2: Parent 0: the scene has 1 items, numbered from 1 in the order they are written"},
    {"ParentOfItself", "Null \"A\" {\n  Parent 1\n}\n",
     "2: Parent 1: an item cannot be its own parent"},
    {"ParentsInACircle", "Null \"A\" {\n  Parent 2\n}\nNull \"B\" {\n  Parent 1\n}\n",
     "5: Parent 1 ('A') is below this item: an item cannot go under its own child"},
    {"ParentOfANestedItem", "Null \"A\" {\n  Null \"B\" {\n    Parent 1\n  }\n}\n",
     "3: Parent: an item written inside another has that one as its parent; Parent is for items "
     "at the top level"},
    {"TwoParents", "Null \"A\"\nNull \"B\" {\n  Parent 1\n  Parent 1\n}\n",
     "4: Parent: a second Parent for one item"},
};

// Each instance is named by its case's name field, so a failure reads as
// Scenes/BadSceneTest.GivesOneMessageWithTheLine/<name>.
INSTANTIATE_TEST_SUITE_P(Scenes, BadSceneTest, ::testing::ValuesIn(kBadScenes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SceneFile, KeysOutOfOrderAreSortedByTime) {
  const auto scene = readScene(
      "Envelope \"E\" {\n  Key 2.0 20.0\n  Key 0.0 0.0\n  Key 3.0 30.0\n  Key 1.0 10.0\n}\n",
      "keys.scene");
  // Keys are stored sorted by time whatever their order in the file.
  const scene::Envelope &envelope = *scene->channels().envelopes().front();
  std::vector<std::pair<double, double>> keys;
  for (const scene::EnvelopeKey &key : envelope.keys) keys.emplace_back(key.time, key.value);
  EXPECT_THAT(keys, ElementsAre(std::pair(0.0, 0.0), std::pair(1.0, 10.0), std::pair(2.0, 20.0),
                                std::pair(3.0, 30.0)));
  // At 1.5, halfway between the keys at times 1 and 2, the envelope gives 15, the midpoint of 10
  // and 20.
  EXPECT_DOUBLE_EQ(envelope.evaluate(1.5), 15.0);
}

TEST(SceneFileErrors, BinaryFaultsNameTheOffset) {
  std::string binary = writeScene(*readScene(kFixtureScene, "fixture"), Encoding::Binary);
  // Cutting three bytes off the end leaves a binary that cannot be complete; binary faults name a
  // byte offset, where text faults name a line.
  binary.resize(binary.size() - 3);
  try {
    readScene(binary, "cut.scene");
    FAIL() << "no error";
  } catch (const SceneError &error) {
    EXPECT_THAT(error.what(), HasSubstr("cut.scene: offset "));
  }
}

TEST(SceneFileErrors, TooMuchGeometryIsRefusedBeforeItIsBuilt) {
  scene::SceneReadOptions options;
  options.allowExternalFiles = false;
  // A 1024 by 1024 plane is far above the limit of 1000 points; the limit is checked before any
  // geometry is built.
  options.maxPoints = 1000;
  const char *text = "ObjectFile \"f\" {\n  Plane {\n    Segments 1024 1024\n  }\n}\n";
  EXPECT_THROW(readScene(text, "big.scene", options), SceneError);
}

TEST(SceneFileErrors, AMissingFileIsNamed) {
  try {
    scene::loadScene("no/such/file.scene");
    FAIL() << "no error";
  } catch (const SceneError &error) {
    // A file that cannot be opened gives its path and this one message.
    EXPECT_EQ(std::string(error.what()), "no/such/file.scene: cannot open the file");
  }
}

TEST(SceneFileConvert, TextToBinaryAndBackGivesTheSameText) {
  ScratchFolder folder;
  // The fixture is first turned into host text, so that text to binary to text can be compared
  // byte for byte; write returns the full path of the file it wrote.
  const std::string original = folder.write("a.scene", reencode(kFixtureScene, Encoding::Text));
  scene::convertScene(original, folder.file("b.scene"), Encoding::Binary);
  scene::convertScene(folder.file("b.scene"), folder.file("c.scene"), Encoding::Text);
  // The middle file is binary, so the final text has really passed through binary.
  EXPECT_EQ(readFile(folder.file("b.scene")).substr(0, 4), "LWBK");
  EXPECT_EQ(readFile(folder.file("c.scene")), readFile(original));
}

// A relative OBJ path is taken from the scene file's folder: converted into
// another folder, deeper or higher, the scene still finds its files there,
// whichever separator the path was written with.
TEST(SceneFileConvert, IntoAnotherFolderTheObjPathsStillResolve) {
  ScratchFolder folder;
  // A single triangle is enough for the OBJ to load as one object file.
  folder.write("models/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  // The second as a scene file spells it: a string escapes its backslashes.
  for (const char *written : {"../models/tri.obj", "..\\\\models\\\\tri.obj"}) {
    const std::string original =
        folder.write("scenes/a.scene", std::string("SceneVersion 1\nImport \"") + written + "\"\n");
    for (const char *out : {"scenes/deeper/b.scene", "b.scene", "scenes/c.scene"}) {
      SCOPED_TRACE(std::string(written) + " -> " + out);
      // An empty file is written at the output path first, so that its folder exists before
      // convertScene writes there.
      folder.write(out, "");
      scene::convertScene(original, folder.file(out), Encoding::Text);
      const auto converted = scene::loadScene(folder.file(out));
      // Exactly one object file after loading the converted scene shows that the rewritten
      // relative path still reached the OBJ.
      EXPECT_EQ(converted->objectFiles().size(), 1u);
    }
  }
}

#ifndef _WIN32
// A folder reached through a link: ".." in a path is taken from where the
// link leads, so the written paths follow the folders as the system resolves
// them, not as the path text reads.
TEST(SceneFileConvert, ThroughALinkedFolderTheObjPathsStillResolve) {
  ScratchFolder folder;
  folder.write("real/sub/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  folder.write("real/sub/a.scene", "SceneVersion 1\nImport \"tri.obj\"\n");
  // The link's target is relative, so folder/alias leads to folder/real/sub.
  std::filesystem::create_directory_symlink("real/sub", folder.file("alias"));
  const struct {
    const char *in, *out;
  } conversions[] = {
      {"real/sub/a.scene", "alias/b.scene"},     // into the folder itself, by its link
      {"real/sub/a.scene", "alias/../c.scene"},  // lands in real/, not beside alias
      {"alias/a.scene", "d.scene"},
      {"alias/a.scene", "alias/../e.scene"},
  };
  for (const auto &each : conversions) {
    SCOPED_TRACE(std::string(each.in) + " -> " + each.out);
    scene::convertScene(folder.file(each.in), folder.file(each.out), Encoding::Text);
    const auto converted = scene::loadScene(folder.file(each.out));
    // On failure, the converted file is printed, so the path that was written can be seen.
    EXPECT_EQ(converted->objectFiles().size(), 1u) << readFile(folder.file(each.out));
  }
}
#endif

}  // namespace
}  // namespace host::testing

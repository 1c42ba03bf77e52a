// The live instances behind a scene's masters and shaders: made from the
// loaded modules with their saved data, written back, and destroyed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <lwsdk/surface.h>

#include <host/nodes/graph_builder.h>
#include <host/nodes/node_system.h>
#include <host/scene/scene_file.h>
#include <host/shading/scene_instances.h>
#include <host/shading/surface_graph.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Fixture with the shading module and one surface in floor_; instances() is the SceneInstances
// singleton the tests drive.
class SceneInstancesTest : public testing::ShadingTest {
 protected:
  void SetUp() override {
    ShadingTest::SetUp();
    loadShadingModule();
    floor_ = &addSurface();
  }

  static SceneInstances &instances() { return SceneInstances::instance(); }

  scene::Surface *floor_ = nullptr;
};

TEST_F(SceneInstancesTest, MakesEachSlotsInstanceOnceWithItsData) {
  scene().masters() = {testMaster(1, LWMASTF_RECEIVE_NOTIFICATIONS),
                       slot("ItemMotionHandler", "notAMaster")};
  floor_->shaders = {testShader(2), testShader(3)};

  EXPECT_THAT(instances().instantiate(scene(), RecordLayout::V96), IsEmpty());
  // A second instantiate over the same scene makes nothing new: the log still shows one create and
  // one load for each slot.
  EXPECT_THAT(instances().instantiate(scene(), RecordLayout::V96), IsEmpty());

  EXPECT_THAT(calls({SLOG_CREATE, SLOG_LOAD}), ElementsAre("0 create 0", "1 load 0", "0 create 0",
                                                           "2 load 0", "0 create 0", "3 load 0"));
  EXPECT_EQ(instances().size(), 3u);
  ASSERT_NE(instances().master(scene().masters()[0]), nullptr);
  EXPECT_TRUE(instances().master(scene().masters()[0])->wantsEvents());
  EXPECT_EQ(scene().masters()[1].instance, nullptr) << "not a master";
  ASSERT_NE(instances().shader(floor_->shaders[1]), nullptr);
  // Activated under layout V96, the shader reports version 6.
  EXPECT_EQ(instances().shader(floor_->shaders[1])->version(), 6);
  // Looking a shader slot up as a master gives null.
  EXPECT_EQ(instances().master(floor_->shaders[1]), nullptr) << "a shader is no master";
  EXPECT_EQ(floor_->nodes.editor, nullptr) << "no saved graph: made when asked for";
}

// A surface's editor is made at once only for a saved graph; the others are
// made when a module asks for them, as the application gives every surface
// one, and go with the instances all the same.
TEST_F(SceneInstancesTest, SurfaceEditorsAreMadeForASavedGraphOrWhenAskedFor) {
  scene::Surface &graphed = addSurface("Graphed", "Graphed.lwo");
  ASSERT_EQ(createSurfaceEditor(graphed), "");
  nodes::GraphBuilder(*nodes::NodeSystem::instance().findEditor(graphed.nodes.editor))
      .add(nodes::constantColour(0, 0, 1), "Blue")
      .connect("Blue", "Out", "Surface", "Colour");
  // The graph is saved into the surface's data, then its editor is destroyed and the pointer
  // cleared, so only the saved data is left.
  ASSERT_EQ(saveSurfaceEditor(graphed), "");
  nodes::NodeSystem::instance().destroyEditor(graphed.nodes.editor);
  graphed.nodes.editor = nullptr;
  // The floor's graph is switched off; the editor made for it later starts in state 0.
  floor_->nodes.enabled = false;

  // Only the surface with saved graph data gets an editor here, rebuilt with its one connection.
  EXPECT_THAT(instances().instantiate(scene(), RecordLayout::V96), IsEmpty());
  const nodes::NodeEditor *loaded = nodes::NodeSystem::instance().findEditor(graphed.nodes.editor);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->connections().size(), 1u);
  EXPECT_EQ(floor_->nodes.editor, nullptr);

  auto *surfaces =
      static_cast<LWSurfaceFuncs *>(globalLookup(LWSURFACEFUNCS_GLOBAL, LWGLOBAL_TRANSIENT));
  // The surface ID handed to the module is the surface's integer handle cast through uintptr_t.
  const auto floorId = reinterpret_cast<LWSurfaceID>(static_cast<std::uintptr_t>(floor_->handle));
  // Asking through the surface functions makes the floor's editor on demand.
  const NodeEditorID asked = surfaces->getNodeEditor(floorId);
  const nodes::NodeEditor *made = nodes::NodeSystem::instance().findEditor(asked);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(floor_->nodes.editor, asked);
  // The made editor carries the surface's title and a root with one input for each surface input.
  EXPECT_EQ(made->title(), surfaceEditorTitle(*floor_));
  EXPECT_EQ(made->state(), 0) << "from the surface's switch";
  EXPECT_EQ(made->root().inputs().size(), kSurfaceInputCount);
  // Asking again returns the same editor rather than another.
  EXPECT_EQ(surfaces->getNodeEditor(floorId), asked);

  // An editor never asked for saves nothing: the surface keeps what it read.
  EXPECT_THAT(instances().save(scene()), IsEmpty());
  EXPECT_FALSE(graphed.nodes.data.empty());
  EXPECT_TRUE(floor_->nodes.data.empty());

  // clear destroys editors made either way and empties the surfaces' pointers.
  instances().clear();
  EXPECT_EQ(floor_->nodes.editor, nullptr);
  EXPECT_EQ(graphed.nodes.editor, nullptr);
  EXPECT_EQ(nodes::NodeSystem::instance().findEditor(asked), nullptr);
}

TEST_F(SceneInstancesTest, SavesWhatTheModuleWritesBackIntoTheSlots) {
  floor_->shaders = {testShader(4, LWSHF_DIFFUSESHADE, SHADE_DIFFUSE)};
  // Layout V93 here; saving works the same under it.
  instances().instantiate(scene(), RecordLayout::V93);
  // Data is cleared so the save below shows only what the module writes.
  floor_->shaders[0].data.clear();

  EXPECT_THAT(instances().save(scene()), IsEmpty());

  const auto &data = floor_->shaders[0].data;
  // The module writes three blocks in the order Tag, Flags, Mode, with Mode holding SHADE_DIFFUSE
  // as a u32.
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[0].id, SHADINGMODULE_BLOCK_TAG);
  EXPECT_EQ(data[0].token, "Tag") << "a text scene names it as the module does";
  EXPECT_EQ(data[1].id, SHADINGMODULE_BLOCK_FLAGS);
  EXPECT_EQ(data[2].id, SHADINGMODULE_BLOCK_MODE);
  EXPECT_EQ(data[2].items, std::vector<blocks::Item>{std::uint32_t(SHADE_DIFFUSE)});

  // What was saved makes the same instance again.
  instances().clear();
  // Count reset so the calls below show only the second instantiate.
  log().count = 0;
  instances().instantiate(scene(), RecordLayout::V93);
  // The load sees tag 4 again, read from the saved blocks.
  EXPECT_THAT(calls({SLOG_LOAD}), ElementsAre("4 load 0"));
}

// A text scene with data for one master (Tag 6) and for one shader on the floor (Tag 7).
constexpr const char *kSceneWithData = R"(SceneVersion 1
Server "MasterHandler" "testMaster" {
  Data {
    Tag u32:6
    Flags u32:2
  }
}
ObjectFile "Floor.lwo" {
  Plane {
    Surface "Floor"
  }
  Surface "Floor" {
    Shader "testShader" {
      Data {
        Tag u32:7
        Mode u32:4
      }
    }
  }
}
)";

TEST_F(SceneInstancesTest, SceneFileDataReachesTheInstancesAndIsSavedBack) {
  SceneServices::instance().setScene(scene::readScene(kSceneWithData, "hand.scene"));
  EXPECT_THAT(instances().instantiate(scene(), RecordLayout::V96), IsEmpty());
  // Loads follow the file: the master with tag 6, then the shader with tag 7.
  EXPECT_THAT(calls({SLOG_LOAD}), ElementsAre("6 load 0", "7 load 0"));

  EXPECT_THAT(instances().save(scene()), IsEmpty());
  // Saved, written as text, cleared and read back, so the data makes a full round trip.
  const std::string saved = scene::writeScene(scene(), blocks::Encoding::Text);
  instances().clear();
  SceneServices::instance().setScene(scene::readScene(saved, "saved.scene"));
  log().count = 0;
  EXPECT_THAT(instances().instantiate(scene(), RecordLayout::V96), IsEmpty());
  EXPECT_THAT(calls({SLOG_LOAD}), ElementsAre("6 load 0", "7 load 0")) << saved;
  // The master's Flags survive the round trip, so it still wants events.
  EXPECT_TRUE(instances().master(scene().masters()[0])->wantsEvents());
}

TEST_F(SceneInstancesTest, SlotThatCannotBeMadeIsReportedAndLeftEmpty) {
  scene().masters() = {slot("MasterHandler", "noSuchMaster"),
                       slot("MasterHandler", SHADINGMODULE_MASTER,
                            {blocks::Block(SHADINGMODULE_BLOCK_FLAGS, "Flags", {"two"})}),
                       testMaster(7, 0)};
  const auto problems = instances().instantiate(scene(), RecordLayout::V96);
  // The second slot gives two problems, the module's message and the host's, so three in all.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_THAT(problems[0], HasSubstr("no loaded module offers MasterHandler noSuchMaster"));
  EXPECT_THAT(problems[1], HasSubstr("a test setting is not a u32"));
  // The host's own view of the same mistake: the block and what was read.
  EXPECT_THAT(problems[2], HasSubstr("Flags holds a string"));
  EXPECT_EQ(scene().masters()[0].instance, nullptr);
  EXPECT_EQ(scene().masters()[1].instance, nullptr);
  EXPECT_NE(scene().masters()[2].instance, nullptr);
  // Only the third master's instance remains; the one that failed its load was destroyed.
  EXPECT_EQ(instances().size(), 1u) << "the instance that failed to load is gone";
}

TEST_F(SceneInstancesTest, ClearDestroysEverythingAndEmptiesTheSlots) {
  scene().masters() = {testMaster(1, 0)};
  floor_->shaders = {testShader(2)};
  instances().instantiate(scene(), RecordLayout::V96);

  instances().clear();

  EXPECT_EQ(instances().size(), 0u);
  EXPECT_EQ(scene().masters()[0].instance, nullptr);
  EXPECT_EQ(floor_->shaders[0].instance, nullptr);
  EXPECT_EQ(floor_->nodes.editor, nullptr);
  // Master 1 was made before shader 2, so clear destroys the shader first.
  EXPECT_THAT(calls({SLOG_DESTROY}), ElementsAre("2 destroy 0", "1 destroy 0")) << "newest first";
}

// A released instance goes at once; the others stay found and go with the
// rest, newest first.
TEST_F(SceneInstancesTest, ReleaseDestroysOneAndLeavesTheOthersFound) {
  scene().masters() = {testMaster(1, 0)};
  floor_->shaders = {testShader(2), testShader(3), testShader(4)};
  instances().instantiate(scene(), RecordLayout::V96);

  // Each release destroys its instance at once, in the order released.
  instances().release(floor_->shaders[1]);
  instances().release(floor_->shaders[2]);

  EXPECT_THAT(calls({SLOG_DESTROY}), ElementsAre("3 destroy 0", "4 destroy 0"));
  EXPECT_EQ(floor_->shaders[1].instance, nullptr);
  EXPECT_EQ(instances().size(), 2u);
  EXPECT_NE(instances().shader(floor_->shaders[0]), nullptr);
  EXPECT_NE(instances().master(scene().masters()[0]), nullptr);
  floor_->shaders.resize(1);  // as removing a shader does
  floor_->shaders.push_back(testShader(5));
  // Only the new slot's shader 5 is made; shader 2 and master 1 keep their instances.
  instances().instantiate(scene(), RecordLayout::V96);
  instances().clear();
  // clear then destroys the rest newest first: 5, 2, 1.
  EXPECT_THAT(calls({SLOG_DESTROY}), ElementsAre("3 destroy 0", "4 destroy 0", "5 destroy 0",
                                                 "2 destroy 0", "1 destroy 0"));
}

}  // namespace
}  // namespace host::shading

// A surface's own node graph: its root channels written into the sample's
// record, the colours it supplies, and its editor kept with the surface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/nodes/graph_builder.h>
#include <host/nodes/node_system.h>
#include <host/shading/surface_graph.h>

#include "shading_fixture.h"

namespace host::shading {
namespace {

using nodes::constantColour;
using nodes::constantInt;
using nodes::constantScalar;
using nodes::constantVector;
using testing::near;

// Same setup as the shading nodes fixture, and it also asserts that the editor handle resolves.
class SurfaceGraphTest : public testing::ShadingTest {
 protected:
  void SetUp() override {
    ShadingTest::SetUp();
    surface_ = &addSurface();
    surface_->nodes.enabled = true;
    ASSERT_EQ(createSurfaceEditor(*surface_), "");
    editor_ = nodes::NodeSystem::instance().findEditor(surface_->nodes.editor);
    ASSERT_NE(editor_, nullptr);
  }

  // Each call makes a new builder on the same editor, so nodes added by earlier calls stay in the
  // graph.
  nodes::GraphBuilder graph() { return nodes::GraphBuilder(*editor_); }

  // The floor's record after the graph, in `layout`.
  template <class Check>
  void applyAndCheck(Check check, RecordLayout layout = RecordLayout::V96) {
    // The record is filled from the sample and the surface's own channels before the graph runs,
    // so an unconnected input keeps the surface's value. visit passes the layout's own struct, so
    // `check` must take a generic parameter.
    ShaderRecord record(layout);
    record.fill(sampleOn(surface_), surface_->channels);
    SurfaceGraph(*editor_).apply(record);
    record.visit(check);
  }

  scene::Surface *surface_ = nullptr;
  nodes::NodeEditor *editor_ = nullptr;
};

// The title is the surface name with its file in parentheses. The editor's state of 1 mirrors the
// enabled switch set in SetUp.
TEST_F(SurfaceGraphTest, EditorOffersTheRootChannelsInOrder) {
  EXPECT_EQ(editor_->title(), "Floor (Floor.lwo)");
  EXPECT_EQ(editor_->root().name(), "Surface");
  const auto &inputs = editor_->root().inputs();
  ASSERT_EQ(inputs.size(), kSurfaceInputCount);
  EXPECT_EQ(inputs.front()->name(), "Colour");
  EXPECT_EQ(inputs[static_cast<size_t>(SurfaceInput::Override)]->type(), NOT_INTEGER);
  EXPECT_EQ(inputs.back()->name(), "Colour Override");
  EXPECT_EQ(editor_->state(), 1) << "from the surface's enabled switch";
}

// The same graph must give the same record in all three layouts. Glossiness 0.8 becomes roughness
// 1 / 0.8 = 1.25. replacement_percentage stays 0 because Colour Override is unconnected.
TEST_F(SurfaceGraphTest, ConnectedChannelsReplaceTheSurfacesValues) {
  graph()
      .add(constantColour(0.1, 0.2, 0.3), "Tint")
      .add(constantScalar(0.5), "Half")
      .add(constantScalar(0.8), "Gloss")
      .add(constantVector(0, 0, 1), "Up")
      .connect("Tint", "Out", "Surface", "Colour")
      .connect("Half", "Out", "Surface", "Diffuse")
      .connect("Half", "Out", "Surface", "Transparency")
      .connect("Gloss", "Out", "Surface", "Glossiness")
      .connect("Up", "Out", "Surface", "Normal");
  for (RecordLayout layout : {RecordLayout::V93, RecordLayout::V95, RecordLayout::V96}) {
    SCOPED_TRACE(toString(layout));
    applyAndCheck(
        [](const auto &r) {
          EXPECT_TRUE(near({r.color[0], r.color[1], r.color[2]}, {0.1, 0.2, 0.3}));
          EXPECT_EQ(r.diffuse, 0.5);
          EXPECT_EQ(r.transparency, 0.5);
          EXPECT_EQ(r.roughness, 1.25);
          EXPECT_TRUE(near({r.wNorm[0], r.wNorm[1], r.wNorm[2]}, {0, 0, 1}));
          EXPECT_EQ(r.specular, 0.0) << "unconnected: the surface's value";
          EXPECT_EQ(r.replacement_percentage, 0.0);
        },
        layout);
  }
}

// An Override input of 0 skips every other link. The colour stays the surface's 0.8 grey, and the
// roughness stays exactly 1 / 0.3 as fill wrote it.
TEST_F(SurfaceGraphTest, OverrideOfZeroLeavesTheSampleAlone) {
  surface_->channels.glossiness = 0.3;
  graph()
      .add(constantColour(1, 0, 0), "Red")
      .add(constantInt(0), "Off")
      .connect("Red", "Out", "Surface", "Colour")
      .connect("Off", "Out", "Surface", "Override");
  applyAndCheck([](const auto &r) {
    EXPECT_TRUE(near({r.color[0], r.color[1], r.color[2]}, {0.8, 0.8, 0.8}));
    EXPECT_EQ(r.roughness, 1.0 / 0.3) << "not even passed through 1 / (1 / roughness)";
  });
}

// An input of the root, and the LWSHF_ flags suppliedShading must report when only that input is
// connected.
struct SuppliedCase {
  const char *input;
  unsigned int supplied;
};

// Each shading input alone gives its own flag. Colour gives 0 yet still leaves the graph
// non-empty. Once every link is removed again, the graph is empty.
TEST_F(SurfaceGraphTest, ShadingInputsSupplyTheirColours) {
  const SuppliedCase cases[] = {
      {"Diffuse Shading", LWSHF_DIFFUSESHADE},
      {"Specular Shading", LWSHF_SPECULARSHADE},
      {"Reflection Shading", LWSHF_REFLECTIONSHADE},
      {"Refraction Shading", LWSHF_REFRACTIONSHADE},
      {"Colour", 0},
  };
  graph().add(constantColour(0.5, 0.5, 0.5), "Grey");
  for (const SuppliedCase &c : cases) {
    SCOPED_TRACE(c.input);
    editor_->connect("Grey", "Out", "Surface", c.input);
    // The SurfaceGraph is built after the link is made, and the link is removed after the checks,
    // so each case sees exactly one connection.
    const SurfaceGraph connected(*editor_);
    EXPECT_FALSE(connected.empty());
    EXPECT_EQ(connected.suppliedShading(), c.supplied);
    editor_->disconnect("Surface", c.input);
  }
  EXPECT_TRUE(SurfaceGraph(*editor_).empty());
}

// A material on the Material input claims all four shading flags. The maker's unconnected specular
// comes through as black, and its transparency of 0.25 replaces the surface's.
TEST_F(SurfaceGraphTest, MaterialSuppliesAllFourColoursAndTransparency) {
  graph()
      .add(nodes::materialMaker(), "Maker")
      .add(constantColour(0.1, 0.2, 0.3), "Diffuse")
      .add(constantColour(0.4, 0.5, 0.6), "Refraction")
      .add(constantScalar(0.25), "Clear")
      .connect("Diffuse", "Out", "Maker", "Diffuse")
      .connect("Refraction", "Out", "Maker", "Refraction")
      .connect("Clear", "Out", "Maker", "Transparency")
      .connect("Maker", "Material", "Surface", "Material");
  EXPECT_EQ(SurfaceGraph(*editor_).suppliedShading(),
            unsigned(LWSHF_DIFFUSESHADE | LWSHF_SPECULARSHADE | LWSHF_REFLECTIONSHADE |
                     LWSHF_REFRACTIONSHADE));
  applyAndCheck([](const auto &r) {
    EXPECT_TRUE(near({r.diffuseShade[0], r.diffuseShade[1], r.diffuseShade[2]}, {0.1, 0.2, 0.3}));
    EXPECT_TRUE(near({r.specularShade[0], r.specularShade[1], r.specularShade[2]}, {0, 0, 0}));
    EXPECT_TRUE(
        near({r.refractionShade[0], r.refractionShade[1], r.refractionShade[2]}, {0.4, 0.5, 0.6}));
    EXPECT_EQ(r.transparency, 0.25);
  });
}

// Connecting Colour Override makes the replacement whole: percentage 1.0, in the connected green.
TEST_F(SurfaceGraphTest, ColourOverrideIsTheWholeReplacement) {
  graph()
      .add(constantColour(0, 1, 0), "Green")
      .connect("Green", "Out", "Surface", "Colour Override");
  applyAndCheck([](const auto &r) {
    EXPECT_EQ(r.replacement_percentage, 1.0);
    EXPECT_TRUE(
        near({r.replacement_color[0], r.replacement_color[1], r.replacement_color[2]}, {0, 1, 0}));
  });
}

// Saving copies the editor's state 0 back into the enabled switch and writes the graph data.
// Clearing the copied editor handle makes createSurfaceEditor build a new editor from that data,
// and the new editor must restore both the state and the links.
TEST_F(SurfaceGraphTest, EditorIsKeptWithTheSurface) {
  graph().add(constantColour(0, 0, 1), "Blue").connect("Blue", "Out", "Surface", "Colour");
  editor_->setState(0);
  ASSERT_EQ(saveSurfaceEditor(*surface_), "");
  EXPECT_FALSE(surface_->nodes.enabled);
  ASSERT_FALSE(surface_->nodes.data.empty());

  scene::Surface &copy = addSurface("Copy", "Copy.lwo");
  copy.nodes = surface_->nodes;
  copy.nodes.editor = nullptr;
  ASSERT_EQ(createSurfaceEditor(copy), "");
  const nodes::NodeEditor *loaded = nodes::NodeSystem::instance().findEditor(copy.nodes.editor);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->state(), 0);
  EXPECT_EQ(loaded->connections(), editor_->connections());
}

// A NODE block naming "X" cannot be read. The returned message names that node, but an editor is
// still made, with no nodes in it.
TEST_F(SurfaceGraphTest, UnreadableGraphLeavesAnEmptyEditor) {
  scene::Surface &broken = addSurface("Broken", "Broken.lwo");
  broken.nodes.data = {blocks::Block(LWID_('N', 'O', 'D', 'E'), "Node", {"X"})};
  EXPECT_THAT(createSurfaceEditor(broken), ::testing::HasSubstr("node \"X\""));
  const nodes::NodeEditor *editor = nodes::NodeSystem::instance().findEditor(broken.nodes.editor);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->nodes().empty());
}

}  // namespace
}  // namespace host::shading

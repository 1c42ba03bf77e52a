/*
 * Tests a boolean logic node that the fixture adds to the result graph, with its "Out" wired to
 * the surface root's "Result". Each test drives the node's panel and reads the evaluated root. The
 * tests cover the truth table of three panel operations and one stored value the panel does not
 * offer, inputs fed by connections instead of check boxes, saving and loading blocks as text,
 * copying, the panel's layout and logo, the About panel, and the node's colour and service use.
 * `SetUp` must run before `logic()` or `result()`, because both dereference `editor_`.
 */
#include <tuple>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>

#include "common/module_fixture.h"

namespace {

using host::nodes::constantInt;
using host::nodes::GraphBuilder;
using host::nodes::ModuleNode;
using host::panels::XPanel;

// Panel control ids. The layout test shows they are listed as Logo, A, B, Operation, Invert,
// About, which is not id order.
constexpr std::uint32_t kInputA = 0x9000, kInputB = 0x9001, kInvert = 0x9002, kOperation = 0x9003,
                        kLogo = 0x9004, kAbout = 0x9005;

class LogicNodeTest : public ModuleTest {
 protected:
  void SetUp() override {
    // Base setup runs first so that `resultEditor()` exists before this node is added to it.
    ModuleTest::SetUp();
    editor_ = &resultEditor();
    // The connection to "Result" is what makes `result()` evaluate this node.
    GraphBuilder(*editor_)
        .add("veskBoolLogic", "Logic")
        .connect("Logic", "Out", "Surface", "Result");
  }
  // The `static_cast` relies on "Logic" having been added by module name in `SetUp`.
  ModuleNode &logic() const { return static_cast<ModuleNode &>(*editor_->node("Logic")); }
  // Reads the root's raw data as an int, so the root's value must hold an int.
  int result() const { return *static_cast<const int *>(editor_->evaluateRoot("Result").data()); }
  host::nodes::NodeEditor *editor_ = nullptr;
};

// Operation, A, B, Invert (all check boxes) and the result.
using Row = std::tuple<int, int, int, int, int>;
// Each `Row` gets a fresh fixture, so no panel state leaks between rows.
class TruthTable : public LogicNodeTest, public ::testing::WithParamInterface<Row> {};

TEST_P(TruthTable, CombinesTheCheckBoxes) {
  auto [operation, a, b, invert, expected] = GetParam();
  XPanel &panel = panelOf(logic());
  // An operation the panel does not offer is first set to 0. It is then written through the
  // panel's set function directly, as a loaded scene could do.
  panel.setValue(kOperation, operation < 3 ? operation : 0);
  if (operation >= 3) {
    // Not offered by the panel; a scene can hold it.
    int stored = operation;
    panel.setFunction()(panel.viewInstance(), kOperation, &stored);
  }
  panel.setValue(kInputA, a);
  panel.setValue(kInputB, b);
  panel.setValue(kInvert, invert);
  // Invert flips the combined value. `Row{0,0,0,1,1}`: AND of 0 and 0 is 0, inverted gives 1.
  // `Row{2,1,1,1,1}`: XOR of 1 and 1 is 0, inverted gives 1. With stored operation 7 the rows give
  // 0 for (1,0) and 1 for (1,1).
  EXPECT_EQ(result(), expected);
}

INSTANTIATE_TEST_SUITE_P(Operations, TruthTable,
                         ::testing::Values(Row{0, 0, 0, 0, 0}, Row{0, 0, 0, 1, 1},
                                           Row{0, 1, 0, 0, 0}, Row{0, 1, 1, 0, 1},
                                           Row{1, 0, 0, 0, 0}, Row{1, 1, 0, 0, 1},
                                           Row{1, 0, 1, 1, 0}, Row{2, 1, 1, 0, 0},
                                           Row{2, 1, 1, 1, 1}, Row{2, 1, 0, 0, 1},
                                           Row{7, 1, 0, 0, 0}, Row{7, 1, 1, 0, 1}));

TEST_F(LogicNodeTest, AConnectedInputOverridesItsCheckBox) {
  GraphBuilder(*editor_).add(constantInt(5), "Five").add(constantInt(1), "One");
  editor_->connect("Five", "Out", "Logic", "A");
  editor_->connect("One", "Out", "Logic", "B");
  // With the default operation, a constant 5 on A and a constant 1 on B give 1, so a nonzero input
  // counts as true.
  EXPECT_EQ(result(), 1);

  XPanel &panel = panelOf(logic());
  // While an input is connected, its check box reports no value.
  EXPECT_FALSE(panel.value(kInputA).has_value());
  EXPECT_FALSE(panel.value(kInputB).has_value());
  EXPECT_EQ(panel.value(kInvert), host::panels::Value(0));

  editor_->disconnect("Logic", "A");
  // After the disconnect, A falls back to its check box, which is 0, so the result becomes 0.
  EXPECT_EQ(panel.value(kInputA), host::panels::Value(0));
  EXPECT_EQ(result(), 0);
  // Connection changes tell the host and refresh the panel that exists.
  EXPECT_EQ(panel.refreshes(), 1);
  // At least three updates are expected, one for each of the two connects and the one disconnect.
  EXPECT_GE(host().instanceUpdates().count(logic().instance()), 3u);
}

TEST_F(LogicNodeTest, SavesItsBlocksInOrderAndLoadsThemBack) {
  XPanel &panel = panelOf(logic());
  panel.setValue(kOperation, 2);
  panel.setValue(kInputA, 1);
  panel.setValue(kInvert, 1);

  host::blocks::SaveState save(host::blocks::Encoding::Text);
  // An empty string means success. The blocks come in a fixed order, with check boxes as `u8`
  // bytes and Operation as a plain number.
  ASSERT_EQ(logic().save(*save.record()), "");
  std::string text;
  ASSERT_TRUE(save.finish(text));
  EXPECT_EQ(text, "Operation 2\nInputA u8:1\nInputB u8:0\nInvert u8:1\n");

  auto &other = editor_->addModuleNode("veskBoolLogic", "Other");
  host::blocks::LoadState load(text, "logic");
  // Loading into a separate, freshly added node shows that the text alone carries all four
  // settings.
  ASSERT_EQ(other.load(*load.record()), "");
  XPanel &otherPanel = panelOf(other);
  EXPECT_EQ(otherPanel.value(kOperation), host::panels::Value(2));
  EXPECT_EQ(otherPanel.value(kInputA), host::panels::Value(1));
  EXPECT_EQ(otherPanel.value(kInputB), host::panels::Value(0));
  EXPECT_EQ(otherPanel.value(kInvert), host::panels::Value(1));
}

TEST_F(LogicNodeTest, OnlyTheByteOneLoadsAsTrue) {
  // Blocks may come in any order. A=`u8:2` loads as 0 while B=`u8:1` loads as 1, so with operation
  // 7 the result is 0.
  host::blocks::LoadState load("InputA u8:2\nInputB u8:1\nOperation 7\n", "logic");
  ASSERT_EQ(logic().load(*load.record()), "");
  XPanel &panel = panelOf(logic());
  EXPECT_EQ(panel.value(kInputA), host::panels::Value(0));
  EXPECT_EQ(panel.value(kInputB), host::panels::Value(1));
  EXPECT_EQ(panel.value(kOperation), host::panels::Value(7));
  EXPECT_EQ(result(), 0);
}

TEST_F(LogicNodeTest, CopyTakesTheSettingsOnly) {
  XPanel &panel = panelOf(logic());
  panel.setValue(kOperation, 1);
  panel.setValue(kInputB, 1);
  auto &copy = editor_->addModuleNode("veskBoolLogic", "Copy");
  // `copyFrom` copies the values into the copy's own panel, not the source's panel object.
  ASSERT_EQ(copy.copyFrom(logic()), "");
  XPanel &copyPanel = panelOf(copy);
  EXPECT_EQ(copyPanel.value(kOperation), host::panels::Value(1));
  EXPECT_EQ(copyPanel.value(kInputB), host::panels::Value(1));
  EXPECT_NE(&copyPanel, &panel);
}

TEST_F(LogicNodeTest, PanelIsMadeOnceAndShowsTheControlsInOrder) {
  XPanel &first = panelOf(logic());
  // A second `panelOf` call must return the same panel, not build a new one.
  XPanel &second = panelOf(logic());
  EXPECT_EQ(&first, &second);
  std::vector<std::uint32_t> ids;
  for (const auto &control : first.controls()) ids.push_back(control.id);
  EXPECT_EQ(ids,
            (std::vector<std::uint32_t>{kLogo, kInputA, kInputB, kOperation, kInvert, kAbout}));
  EXPECT_EQ(first.choices(kOperation), (std::vector<std::string>{"A AND B", "A OR B", "A XOR B"}));
}

TEST_F(LogicNodeTest, LogoIsCentredOnWhite) {
  XPanel &panel = panelOf(logic());
  // Drawn at 132×78 the logo fills the area. At 200×100 it is centred, so `left` = (200-132)/2 =
  // 34, and columns 0 to 33 stay white.
  auto exact = panel.draw(kLogo, 132, 78);
  auto wide = panel.draw(kLogo, 200, 100);
  // The picture's first stored row is the bottom line of the picture.
  const int left = (200 - 132) / 2;
  EXPECT_EQ(wide.at(0, 50), (host::panels::Rgb{255, 255, 255}));
  EXPECT_EQ(wide.at(left - 1, 50), (host::panels::Rgb{255, 255, 255}));
  EXPECT_NE(wide.at(left + 5, 50), (host::panels::Rgb{255, 255, 255}));
  EXPECT_NE(exact.at(5, 40), (host::panels::Rgb{255, 255, 255}));
}

TEST_F(LogicNodeTest, AboutOpensOnePanelAtATime) {
  XPanel &panel = panelOf(logic());
  panel.click(kAbout);
  // Two clicks must yield two About panels but never two open at the same time.
  panel.click(kAbout);
  auto &classic = host::panels::ClassicPanelService::instance();
  EXPECT_EQ(classic.panels().size(), 2u);
  EXPECT_EQ(classic.mostOpenAtOnce(), 1);
  EXPECT_EQ(classic.panels().front()->title(), "About tessaline");
}

TEST_F(LogicNodeTest, NodeIsColouredAndCountsAsAServiceUser) {
  EXPECT_EQ(logic().colour(), (host::nodes::NodeColour{30, 30, 80}));
  // Holding the service makes the node a user of the one global graph.
  EXPECT_NE(nodes().editorTitled("tessaline: Global Surface Override"), nullptr);
  // Removing the only node that holds the service drops the global editor, so the editor exists
  // only while some node uses the service.
  editor_->removeNode("Logic");
  EXPECT_EQ(nodes().editorTitled("tessaline: Global Surface Override"), nullptr);
}

}  // namespace

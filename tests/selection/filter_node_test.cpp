// The Filter node in the host: what it passes on for the decision of its
// filter, logic and invert; its panel; its saved blocks, old layouts and
// copies; the items it reports and their renumbering.
#include <tuple>

#include <gmock/gmock.h>

#include "filter_node_fixture.h"

namespace filter_testing {
namespace {

using host::nodes::constantColour;
using host::nodes::constantInt;
using host::nodes::constantScalar;
using host::nodes::constantVector;
using host::nodes::GraphBuilder;
using host::nodes::TypedValue;
using host::panels::Value;
using host::panels::XPanel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Connects distinct constant values to both the base and the new side of each pair of inputs. Base
// is blue, 0.25 and (1,2,3); new is red, 0.75 and (4,5,6). Each output therefore shows which side
// the decision picked.
class FilterNodeOutputs : public FilterNodeTest {
 protected:
  void SetUp() override {
    // The base SetUp must run first because it creates the editor and the "Filter" node that these
    // connections target.
    FilterNodeTest::SetUp();
    // Only newMaterial is connected. Its Transparency is set to 0.5 so that a passed material can
    // be told apart from a cleared one.
    GraphBuilder(*editor_)
        .add(constantColour(0, 0, 1), "BaseColour")
        .add(constantColour(1, 0, 0), "NewColour")
        .add(constantScalar(0.25), "BaseScalar")
        .add(constantScalar(0.75), "NewScalar")
        .add(constantVector(1, 2, 3), "BaseVector")
        .add(constantVector(4, 5, 6), "NewVector")
        .add(host::nodes::materialMaker(), "NewMaterial")
        .set("NewMaterial", "Transparency", TypedValue::scalar(0.5))
        .connect("BaseColour", "Out", "Filter", "baseColour")
        .connect("NewColour", "Out", "Filter", "newColour")
        .connect("BaseScalar", "Out", "Filter", "baseScalar")
        .connect("NewScalar", "Out", "Filter", "newScalar")
        .connect("BaseVector", "Out", "Filter", "baseVector")
        .connect("NewVector", "Out", "Filter", "newVector")
        .connect("NewMaterial", "Material", "Filter", "newMaterial");
  }
  TypedValue out(const char *output, LWItemID object) const {
    // The sample carries only the object. Its polygon stays -1 and it has no points, which is
    // enough for the item kinds.
    LWNodalAccess96 access = record({object});
    // record builds the 96 layout, and the editor reads it through the LWNodalAccess pointer it
    // takes.
    return editor_->evaluateOutput("Filter", output, reinterpret_cast<LWNodalAccess *>(&access));
  }
};

TEST_F(FilterNodeOutputs, MatchPassesTheNewInputsAndOtherwiseTheBaseOnes) {
  // A new node filters by nothing: every sample matches.
  EXPECT_EQ(logicAt({car_}), 1);
  EXPECT_EQ(out("Colour", car_), TypedValue::colour(1, 0, 0));
  EXPECT_EQ(out("Scalar", car_), TypedValue::scalar(0.75));
  EXPECT_EQ(out("Vector", car_), TypedValue::vector(4, 5, 6));
  // The 0.5 set on NewMaterial's Transparency arrives as component 12 of the material output.
  EXPECT_DOUBLE_EQ(out("Material", car_).component(12), 0.5);

  filterBy(kItemName, "Car");
  // The node gets a new time after the pattern changes and before any samples are evaluated.
  newTime();
  // Carpet is not matched by "Car", so every output falls back to the base inputs.
  EXPECT_EQ(out("Colour", carpet_), TypedValue::colour(0, 0, 1));
  EXPECT_EQ(out("Scalar", carpet_), TypedValue::scalar(0.25));
  EXPECT_EQ(out("Vector", carpet_), TypedValue::vector(1, 2, 3));
  // Nothing is connected to "baseMaterial": a cleared material.
  EXPECT_EQ(out("Material", carpet_), TypedValue::zero(NOT_MATERIAL));
  // Car matches, so the new inputs still pass for it under the same filter.
  EXPECT_EQ(out("Colour", car_), TypedValue::colour(1, 0, 0));
}

// Invert and OR with the default Logic of 1 would otherwise make every sample match. The 0 result
// shows that pass through takes precedence over both settings.
TEST_F(FilterNodeOutputs, PassThroughPassesTheBaseWhateverElseIsSet) {
  XPanel &p = panel();
  p.setValue(kInvert, 1);
  p.setValue(kLogic, 2);  // OR with the unconnected "Logic" input: always true
  p.setValue(kPassThrough, 1);
  for (LWItemID object : {car_, carpet_, floor_}) {
    // Floor is an object item with surfaces, and it still gives 0 and the base values.
    EXPECT_EQ(logicAt({object}), 0);
    EXPECT_EQ(out("Colour", object), TypedValue::colour(0, 0, 1));
    EXPECT_EQ(out("Scalar", object), TypedValue::scalar(0.25));
  }
}

// Filter result (by item name "Car"), logic operation, the "Logic" input
// (-1: unconnected), the "Invert" check box and input (-1: unconnected),
// and the decision for a sample of Car and of Carpet.
using Row = std::tuple<int, int, int, int, int, int>;
class Decision : public FilterNodeTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Decision, CombinesFilterLogicAndInvert) {
  // The filter result is not in the row. Car matches "Car" and Carpet does not, so onCar and
  // onCarpet show how the operation and invert turn 1 and 0 into the decision.
  const auto [operation, logicInput, invertBox, invertInput, onCar, onCarpet] = GetParam();
  filterBy(kItemName, "Car");
  XPanel &p = panel();
  p.setValue(kLogic, operation);
  p.setValue(kInvert, invertBox);
  // -1 leaves the input unconnected, and the node then uses its default. The rows show that
  // default is 1.
  if (logicInput >= 0) {
    GraphBuilder(*editor_).add(constantInt(logicInput), "L").connect("L", "Out", "Filter", "Logic");
  }
  if (invertInput >= 0) {
    GraphBuilder(*editor_)
        .add(constantInt(invertInput), "I")
        .connect("I", "Out", "Filter", "Invert");
  }
  // The new time comes after the connections so that the samples see the final graph.
  newTime();
  EXPECT_EQ(logicAt({car_}), onCar);
  EXPECT_EQ(logicAt({carpet_}), onCarpet);
}

// Example for the last row: on Car, the filter gives 1, XOR 1 makes 0, and inverting makes 1. On
// Carpet, 0 XOR 1 makes 1, and inverting makes 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Decision,
    ::testing::Values(Row{0, -1, 0, -1, 1, 0},   // the filter alone
                      Row{0, 0, 0, -1, 1, 0},    // the input is not read without logic
                      Row{0, -1, 1, -1, 0, 1},   // inverted
                      Row{1, -1, 0, -1, 1, 0},   // AND with the default 1
                      Row{1, 0, 0, -1, 0, 0},    // AND 0
                      Row{2, -1, 0, -1, 1, 1},   // OR with the default 1: all
                      Row{2, 0, 0, -1, 1, 0},    // OR 0
                      Row{3, -1, 0, -1, 0, 1},   // XOR with the default 1: the filter inverted
                      Row{3, 0, 0, -1, 1, 0},    // XOR 0
                      Row{0, -1, 1, 0, 1, 0},    // a connected Invert overrides the box
                      Row{0, -1, 0, 5, 0, 1},    // any non-zero inverts
                      Row{3, 1, 1, -1, 1, 0}));  // XOR 1, then inverted

// While the Invert input is connected, the check box has no value. The box's own setting of 1 is
// kept and comes back after the disconnect.
TEST_F(FilterNodeTest, AConnectedInvertInputHidesTheCheckBox) {
  XPanel &p = panel();
  p.setValue(kInvert, 1);
  EXPECT_EQ(p.value(kInvert), Value(1));
  GraphBuilder(*editor_).add(constantInt(0), "I").connect("I", "Out", "Filter", "Invert");
  EXPECT_FALSE(p.value(kInvert).has_value());
  editor_->disconnect("Filter", "Invert");
  EXPECT_EQ(p.value(kInvert), Value(1));
}

// Connectors are compared in order, element by element, so adding, removing or moving one changes
// what this test expects.
TEST_F(FilterNodeTest, ConnectorsAndColourAreAsTheEditorShowsThem) {
  std::vector<std::string> inputs, outputs;
  for (const auto &input : node().inputs()) inputs.push_back(input->name());
  for (const auto &output : node().outputs()) outputs.push_back(output->name());
  EXPECT_THAT(inputs, ElementsAre("weightThreshold", "Logic", "baseVector", "baseColour",
                                  "baseScalar", "baseMaterial", "newVector", "newColour",
                                  "newScalar", "newMaterial", "Invert"));
  EXPECT_THAT(outputs, ElementsAre("Logic", "Vector", "Colour", "Scalar", "Material"));
  EXPECT_EQ(node().colour(), (host::nodes::NodeColour{30, 30, 80}));
}

TEST_F(FilterNodeTest, ThePanelShowsWhatTheKindOffers) {
  XPanel &p = panel();
  std::vector<std::uint32_t> ids;
  // Control ids are collected in the order the panel holds them.
  for (const auto &control : p.controls()) ids.push_back(control.id);
  // 0x9010 "Selects" and 0x9011 "Pattern Check" are read-only lines.
  EXPECT_THAT(ids,
              ElementsAre(kLogo, kPassThrough, kLogic, kFilterBy, kFilterText, kIncludeChildren,
                          kWeightMap, kThreshold, kPick, kInvert, kAbout, 0x9010u, 0x9011u));
  EXPECT_THAT(p.choices(kLogic),
              ElementsAre("None", "Logic AND Filter", "Logic OR Filter", "Logic XOR Filter"));
  EXPECT_THAT(
      p.choices(kFilterBy),
      ElementsAre("none", "Surface List (by Object)", "Surface List (by Scene)", "Surface Name",
                  "Item List", "Item Name", "Object Name", "Weight Map Value", "Item Comment"));
  EXPECT_THAT(p.choices(kWeightMap), ElementsAre("(none)", "Dirt", "Wet"));
  std::vector<std::uint32_t> top;
  // Only entries of depth 0 are the panel's top level. Controls nested in groups have a greater
  // depth.
  for (const auto &entry : p.layout()) {
    if (entry.depth == 0) top.push_back(entry.id);
  }
  EXPECT_THAT(
      top, ElementsAre(kLogo, kPassThrough, kLogic, kInvert, kFilterBy, 0x9010u, 0x900Bu, kAbout));
  // An empty list of unknown hints and hint errors shows that every hint the panel declares was
  // understood.
  EXPECT_TRUE(p.unknownHints().empty());
  EXPECT_TRUE(p.hintErrors().empty());

  // Per kind: which group shows, and whether Filter, Include Children and
  // Pick... are enabled.
  struct Shown {
    Popup kind;
    bool filterGroup, weightGroup, text, children, pick;
  };
  // The weight map kind shows its own group and enables the text but not Pick. Item Comment
  // enables the text and Include Children but not Pick. The surface kinds never enable Include
  // Children.
  const Shown table[] = {
      {kNone, false, false, false, false, false},
      {kSurfaceListByObject, true, false, true, false, true},
      {kSurfaceListByScene, true, false, true, false, true},
      {kSurfaceName, true, false, true, false, true},
      {kItemList, true, false, true, true, true},
      {kItemName, true, false, true, true, true},
      {kObjectName, true, false, true, true, true},
      {kWeightMapValue, false, true, true, false, false},
      {kItemComment, true, false, true, true, false},
  };
  for (const Shown &row : table) {
    SCOPED_TRACE(row.kind);
    // The kind is set through the panel, so visibility and enabling are read after the panel has
    // reacted to the change.
    p.setValue(kFilterBy, static_cast<int>(row.kind));
    EXPECT_EQ(p.isVisible(kFilterGroup), row.filterGroup);
    EXPECT_EQ(p.isVisible(kWeightGroup), row.weightGroup);
    EXPECT_EQ(p.isEnabled(kFilterText), row.text);
    EXPECT_EQ(p.isEnabled(kIncludeChildren), row.children);
    EXPECT_EQ(p.isEnabled(kPick), row.pick);
  }
  p.setValue(kFilterBy, static_cast<int>(kSurfaceName));
  // The reason text belongs to a disabled control, here Include Children under a surface kind.
  EXPECT_EQ(p.disabledReason(kIncludeChildren), "Only available if you filter by Item");
  p.setValue(kPassThrough, 1);
  // Pass through disables the controls that decide the filter, but the Pass Through check box
  // stays enabled so it can be turned off again.
  for (std::uint32_t id : {kLogic, kFilterBy, kFilterText, kPick, kInvert}) {
    EXPECT_FALSE(p.isEnabled(id)) << id;
  }
  EXPECT_EQ(p.disabledReason(kFilterBy), "This node is set to pass through");
  EXPECT_TRUE(p.isEnabled(kPassThrough));
}

TEST_F(FilterNodeTest, EachKindKeepsItsSettingsWhenTheKindChanges) {
  // Include Children is set while the item name kind is current, so it belongs to that kind.
  filterBy(kItemName, "car*");
  panel().setValue(kIncludeChildren, 1);
  filterBy(kSurfaceName, "wood*");
  EXPECT_EQ(panel().value(kFilterText), Value(std::string("wood*")));
  // With no pattern, filterBy only changes the kind. The text shown is therefore the "car*" that
  // the item name kind kept.
  filterBy(kItemName);
  EXPECT_EQ(panel().value(kFilterText), Value(std::string("car*")));
  EXPECT_EQ(panel().value(kIncludeChildren), Value(1));
  // The list kinds have no text of their own.
  filterBy(kItemList);
  // The item list keeps its own Include Children of 0 and is not given the item name kind's 1.
  EXPECT_FALSE(panel().value(kFilterText).has_value());
  EXPECT_EQ(panel().value(kIncludeChildren), Value(0));
}

// A scene keeps 1022 characters of a pattern; a longer one is refused at
// entry, with a message, instead of being cut at the next load.
TEST_F(FilterNodeTest, APatternLongerThanAScenesKeepsIsRefused) {
  // 1022 is the longest pattern accepted, and 1023 is one character too many.
  const std::string longest(1022, 'c'), tooLong(1023, 'c');
  for (const Popup kind : {kSurfaceName, kItemName, kObjectName, kItemComment}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Messages are cleared for each kind, so the single error counted belongs to this kind.
    host().messages().clear();
    filterBy(kind, longest);
    EXPECT_TRUE(host().messages().records(host::MessageKind::Error).empty());
    panel().setValue(kFilterText, tooLong);
    // The refused entry leaves the previous 1022 character pattern in place.
    EXPECT_EQ(panel().value(kFilterText), Value(longest));
    const auto errors = host().messages().records(host::MessageKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line2,
              "\"Filter\" keeps at most 1022 characters when saved; the 1023 entered were not "
              "taken.");
    const std::string name = "Loaded " + std::to_string(kind);
    // Saving and loading into a new node shows that all 1022 characters survive.
    EXPECT_EQ(panelOf(loaded(saved(), name.c_str())).value(kFilterText), Value(longest));
  }
}

TEST_F(FilterNodeTest, AKindOfNoneSavesFourBlocksAndLoadsThemBack) {
  XPanel &p = panel();
  p.setValue(kLogic, 3);
  p.setValue(kInvert, 1);
  // For the kind none, exactly four blocks are written and no Filter block follows.
  EXPECT_EQ(saved(), "PassThrough u8:0\nLogicOperation 3\nInvert u8:1\nFilterType 0\n");
  host::nodes::ModuleNode &other =
      loaded("PassThrough u8:1\nLogicOperation 2\nInvert u8:2\nFilterType 0\n", "Other");
  XPanel &otherPanel = panelOf(other);
  EXPECT_EQ(otherPanel.value(kPassThrough), Value(1));
  EXPECT_EQ(otherPanel.value(kLogic), Value(2));
  // A stored byte of 2 loads as unchecked.
  EXPECT_EQ(otherPanel.value(kInvert), Value(0));  // only the byte 1 is true
  EXPECT_EQ(otherPanel.value(kFilterBy), Value(0));
}

// The stored FilterType numbers differ from the popup indices. Item Name, popup 5, is saved as
// FilterType 2 and loads back as popup 5.
TEST_F(FilterNodeTest, TheCurrentKindIsSavedInsideAFilterBlock) {
  filterBy(kItemName, "car*");
  panel().setValue(kIncludeChildren, 1);
  const std::string text = saved();
  EXPECT_EQ(text,
            "PassThrough u8:0\nLogicOperation 0\nInvert u8:0\nFilterType 2\n"
            "Filter {\n  FilterString \"car*\"\n  IncludeChildren u8:1\n}\n");
  // The loaded node is evaluated under its own name "Loaded" rather than the default "Filter".
  host::nodes::ModuleNode &copy = loaded(text, "Loaded");
  EXPECT_EQ(panelOf(copy).value(kFilterBy), Value(static_cast<int>(kItemName)));
  EXPECT_EQ(panelOf(copy).value(kFilterText), Value(std::string("car*")));
  newTime();
  // Wheel does not match, even with Include Children set, because its parent Rig does not match
  // "car*". Car (2) does match.
  EXPECT_EQ(logicAt({wheel_}, "Loaded"), 0);
  EXPECT_EQ(logicAt({car2_}, "Loaded"), 1);
}

// In this layout the filter's blocks sit directly in the node's data, outside a Filter block, and
// PassThrough comes last. FilterType 5 loads as Item Comment, popup 8.
TEST_F(FilterNodeTest, OlderScenesWithFilterBlocksInTheNodeStillLoad) {
  host::nodes::ModuleNode &old = loaded(
      "LogicOperation 0\nInvert u8:0\nFilterType 5\nFilterString \"car\"\n"
      "IncludeChildren u8:1\nPassThrough u8:0\n",
      "Old");
  XPanel &p = panelOf(old);
  EXPECT_EQ(p.value(kFilterBy), Value(static_cast<int>(kItemComment)));
  EXPECT_EQ(p.value(kFilterText), Value(std::string("car")));
  EXPECT_EQ(p.value(kIncludeChildren), Value(1));

  // Items of an item list, too; blocks before the type have no filter yet.
  loaded(
      "FilterString \"ignored\"\nFilterType 8\nItems {\n  Item \"Carpet\"\n  ItemID 99\n"
      "  ItemType 0\n}\n",
      "List");
  newTime();
  // FilterType 8 is the item list. The FilterString read before the type has no filter to go to,
  // while the Items block after it makes Carpet match.
  EXPECT_EQ(logicAt({carpet_}, "List"), 1);
  EXPECT_EQ(logicAt({car_}, "List"), 0);
}

TEST_F(FilterNodeTest, AnUnknownStoredKindFiltersNothing) {
  // FilterType 42 is not a known kind, so the Filter block's text goes nowhere.
  host::nodes::ModuleNode &odd =
      loaded("FilterType 42\nFilter {\n  FilterString \"x\"\n}\n", "Odd");
  newTime();
  // With no filter, every sample matches.
  EXPECT_EQ(logicAt({car_}, "Odd"), 1);
  EXPECT_EQ(panelOf(odd).value(kFilterBy), Value(0));
  EXPECT_FALSE(panelOf(odd).value(kFilterText).has_value());
  // The unknown number is saved back unchanged, although the panel shows none.
  EXPECT_THAT(saved("Odd"), HasSubstr("FilterType 42\n"));
}

TEST_F(FilterNodeTest, ACopyHasFiltersOfItsOwn) {
  filterBy(kSurfaceName, "wood*");
  filterBy(kItemName, "car*");
  auto &copy = editor_->addModuleNode("veskFilter", "Copy");
  // copyFrom answers with an empty string when the copy succeeds.
  ASSERT_EQ(copy.copyFrom(node()), "");
  XPanel &copyPanel = panelOf(copy);
  EXPECT_EQ(copyPanel.value(kFilterBy), Value(static_cast<int>(kItemName)));
  EXPECT_EQ(copyPanel.value(kFilterText), Value(std::string("car*")));
  // Text set on the copy goes to the copy's current kind, Item Name.
  copyPanel.setValue(kFilterText, std::string("jar"));
  copyPanel.setValue(kFilterBy, static_cast<int>(kSurfaceName));
  // The copy keeps the surface name text "wood*", which it copied from the original's other kind.
  EXPECT_EQ(copyPanel.value(kFilterText), Value(std::string("wood*")));
  copyPanel.setValue(kFilterText, std::string("glass"));
  // Edits to the copy do not reach the original's filters.
  EXPECT_EQ(panel().value(kFilterText), Value(std::string("car*")));
  panel().setValue(kFilterBy, static_cast<int>(kSurfaceName));
  EXPECT_EQ(panel().value(kFilterText), Value(std::string("wood*")));

  // The copy's weight map filter replaced the one it was made with.
  int thresholds = 0;
  // The copy has exactly one weightThreshold input, so its weight map filter did not add a second
  // one.
  for (const auto &input : copy.inputs()) thresholds += input->name() == "weightThreshold";
  EXPECT_EQ(thresholds, 1);
}

TEST_F(FilterNodeTest, AnItemListTellsTheHostItsItemsAndFollowsRenumbering) {
  host::nodes::ModuleNode &list = loaded(
      "FilterType 8\nFilter {\n  IncludeChildren u8:0\n  Items {\n    Item \"Carpet\"\n  }\n"
      "  Items {\n    Item \"Jar\"\n  }\n}\n",
      "List");
  // The editor reports the item list's items as jar_ then carpet_, which is not the order they
  // were loaded in.
  EXPECT_EQ(editor_->usedItems(), (std::vector<LWItemID>{jar_, carpet_}));
  // A node of another kind reports LWITEM_NULL as its first used item.
  EXPECT_EQ(node().useItems()[0], LWITEM_NULL);  // other kinds use none

  // Renumbered while another kind is current, the list still follows.
  panelOf(list).setValue(kFilterBy, static_cast<int>(kItemName));
  const std::vector<host::scene::IdChange> changes = scene().renumber();
  std::vector<LWItemID> pairs;
  // The id changes are flattened into before and after pairs, and the LWITEM_NULL pushed after
  // them ends the array that changeItemIds reads.
  for (const auto &[before, after] : changes) pairs.insert(pairs.end(), {before, after});
  pairs.push_back(LWITEM_NULL);
  editor_->changeItemIds(pairs.data());
  panelOf(list).setValue(kFilterBy, static_cast<int>(kItemList));
  newTime();
  // An id that does not appear among the changes keeps its old value.
  auto renumbered = [&](LWItemID id) {
    for (const auto &[before, after] : changes) {
      if (before == id) return after;
    }
    return id;
  };
  EXPECT_EQ(logicAt({renumbered(carpet_)}, "List"), 1);
  EXPECT_EQ(logicAt({renumbered(jar_)}, "List"), 1);
  EXPECT_EQ(logicAt({renumbered(car_)}, "List"), 0);
  // The first used item is the lower of the two renumbered ids, whichever order they were loaded
  // in.
  EXPECT_EQ(list.useItems()[0], std::min(renumbered(carpet_), renumbered(jar_)));
}

TEST_F(FilterNodeTest, PickIsRefusedWhereAKindOffersNoDialog) {
  for (Popup kind : {kNone, kItemComment, kWeightMapValue}) {
    panel().setValue(kFilterBy, static_cast<int>(kind));
    // Clicking Pick throws for the kinds none, Item Comment and Weight Map Value.
    EXPECT_ANY_THROW(panel().click(kPick)) << kind;
  }
  // No classic panel was opened by any of the refused clicks.
  EXPECT_TRUE(classic().panels().empty());
}

}  // namespace
}  // namespace filter_testing

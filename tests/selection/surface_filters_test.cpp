// The surface kinds of the Filter node: a name pattern, surfaces picked
// over the scene and surfaces picked per object file; their dialogs and
// their saved selections.
#include <gmock/gmock.h>

#include "filter_node_fixture.h"

namespace filter_testing {
namespace {

using host::panels::ControlRef;
using host::panels::UserScript;
using host::panels::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The same labelled lists as in the two-list selection dialog that "Pick..." opens for list kinds.
const ControlRef kUnselected = ControlRef::labelled("Unselected");
const ControlRef kSelected = ControlRef::labelled("Selected");

class SurfaceFilterTest : public FilterNodeTest {
 protected:
  // The decision on polygons 0, 1, 2 of the floor (Wood_Floor, wood, Metal).
  std::vector<int> onFloor() const {
    // The floor's polygons 0, 1 and 2 carry Wood_Floor, wood and Metal, so each vector element is
    // one surface.
    return {logicAt({floor_, 0}), logicAt({floor_, 1}), logicAt({floor_, 2})};
  }
  // Picks with the dialog that "Pick..." opens.
  void pick(const UserScript &user) const {
    // The script must be queued before the click, because the click opens the dialog.
    classic().scriptNextOpen(user);
    panel().click(kPick);
  }
  std::vector<std::string> dialogRows(const ControlRef &list) const {
    // Reads the last panel opened, after its script has closed it.
    return list.find(*classic().panels().back())->shownRows;
  }
};

TEST_F(SurfaceFilterTest, ANamePatternIsMatchedAgainstTheScenesSurfaceNames) {
  // Matching ignores case. "wood*" needs at least one more character, so it matches Wood_Floor but
  // not "wood". "[vw]o?d" matches "wood" with w, o, any one character, then d.
  const std::pair<const char *, std::vector<int>> table[] = {
      {"wood*", {1, 0, 0}},  // the star needs one more character
      {"WOOD", {0, 1, 0}},  {"metal|wood", {0, 1, 1}}, {"[vw]o?d", {0, 1, 0}}, {"glass", {0, 0, 0}},
  };
  filterBy(kSurfaceName);
  for (const auto &[pattern, expected] : table) {
    SCOPED_TRACE(pattern);
    panel().setValue(kFilterText, std::string(pattern));
    // A new time is needed after each edit before the pattern takes effect.
    newTime();
    EXPECT_EQ(onFloor(), expected);
  }
}

TEST_F(SurfaceFilterTest, SamplesOffAPolygonNeverMatch) {
  filterBy(kSurfaceName, "*");
  newTime();
  EXPECT_EQ(logicAt({floor_, 0}), 1);
  // A sample with no polygon gives 0 even for "*", and so does a null, which has no mesh. Invert
  // still flips the no-polygon case to 1.
  EXPECT_EQ(logicAt({floor_}), 0);
  EXPECT_EQ(logicAt({car_, 0}), 0);  // a null has no mesh
  panel().setValue(kInvert, 1);
  EXPECT_EQ(logicAt({floor_}), 1);
}

TEST_F(SurfaceFilterTest, AnEditedPatternCountsFromTheNextNewTime) {
  filterBy(kSurfaceName, "metal");
  newTime();
  panel().setValue(kFilterText, std::string("wood"));
  // Before the next new time the old pattern "metal" still decides.
  EXPECT_EQ(onFloor(), (std::vector<int>{0, 0, 1}));
  newTime();
  EXPECT_EQ(onFloor(), (std::vector<int>{0, 1, 0}));
}

TEST_F(SurfaceFilterTest, PickSurfaceEditsThePattern) {
  filterBy(kSurfaceName, "metal*");
  pick(UserScript()
           .click(ControlRef::nth(host::panels::ControlType::ListBox, 0), 6)
           .press("Append"));
  EXPECT_EQ(classic().panels().back()->title(), "Pick Surface:metal*");
  EXPECT_THAT(
      dialogRows(ControlRef::nth(host::panels::ControlType::ListBox, 0)),
      ElementsAre("Wood_Floor", "wood", "Metal", "Glass", "Lid", "Glass", "Rim/Gold", "Glass"));
  // Append joins the picked name to "metal*" with "|".
  EXPECT_EQ(panel().value(kFilterText), Value(std::string("metal*|Rim/Gold")));
}

TEST_F(SurfaceFilterTest, PickedByNameASurfaceMatchesOnEveryObject) {
  filterBy(kSurfaceListByScene);
  pick(UserScript().click(kUnselected, 0).press("Select").press("Ok"));
  EXPECT_EQ(classic().panels().back()->title(), "Select Surfaces");
  newTime();
  for (LWItemID object : {jar_, jarClone_, vase_, shelfJar_}) {
    // A name picked over the whole scene matches the polygons carrying that name on every object,
    // here polygon 0 of each jar and the vase.
    EXPECT_EQ(logicAt({object, 0}), 1) << object;
  }
  EXPECT_EQ(logicAt({jar_, 1}), 0);
  EXPECT_EQ(onFloor(), (std::vector<int>{0, 0, 0}));
  // The list kinds leave the "Filter" field empty.
  EXPECT_FALSE(panel().value(kFilterText).has_value());
}

TEST_F(SurfaceFilterTest, PickedPerObjectASurfaceMatchesOnItemsOfFilesOfThatName) {
  filterBy(kSurfaceListByObject);
  // Unselected row 3 is "Jar -> Glass" in the sorted rows. It matches every item loaded from a
  // file of that name, so Jar clone and Shelf jar match but Vase does not.
  pick(UserScript().click(kUnselected, 3).press("Select").press("Ok"));
  EXPECT_THAT(dialogRows(kSelected), ElementsAre("Jar -> Glass"));
  EXPECT_THAT(dialogRows(kUnselected),
              ElementsAre("Floor -> Metal", "Floor -> Wood_Floor", "Floor -> wood", "Jar -> Lid",
                          "Shelf jar -> Glass", "Vase -> Glass", "Vase -> Rim/Gold"));
  newTime();
  EXPECT_EQ(logicAt({jar_, 0}), 1);
  EXPECT_EQ(logicAt({jarClone_, 0}), 1);
  EXPECT_EQ(logicAt({shelfJar_, 0}), 1);  // other/jar.lwo carries the same name
  EXPECT_EQ(logicAt({vase_, 0}), 0);
  EXPECT_EQ(logicAt({jar_, 1}), 0);

  // The dialog opens on the selection as it stands.
  pick(UserScript().press("Ok"));
  EXPECT_THAT(dialogRows(kSelected), ElementsAre("Jar -> Glass"));
}

TEST_F(SurfaceFilterTest, CancelKeepsASelectionAndAnEmptyOkClearsIt) {
  for (Popup kind : {kSurfaceListByScene, kSurfaceListByObject}) {
    SCOPED_TRACE(kind);
    filterBy(kind);
    // Select All then Ok sets a full selection. A later Cancel keeps it, so vase polygon 1 stays
    // 1, while an Ok with nothing selected clears it to 0.
    pick(UserScript().press("Select All").press("Ok"));
    pick(UserScript().press("Deselect All").press("Cancel"));
    newTime();
    EXPECT_EQ(logicAt({vase_, 1}), 1);
    pick(UserScript().press("Deselect All").press("Ok"));
    newTime();
    EXPECT_EQ(logicAt({vase_, 1}), 0);
  }
  EXPECT_THAT(classic().faults(), IsEmpty());
}

TEST_F(SurfaceFilterTest, ASceneListIsSavedByNameAndLoadedBack) {
  filterBy(kSurfaceListByScene);
  pick(UserScript().click(kUnselected, 0).ctrlClick(kUnselected, 3).press("Select").press("Ok"));
  const std::string text = saved();
  // `FilterType` 7 is the scene list here. The chosen names are saved as `Surface` lines inside a
  // `Filter` block.
  EXPECT_EQ(text,
            "PassThrough u8:0\nLogicOperation 0\nInvert u8:0\nFilterType 7\n"
            "Filter {\n  Surface \"Glass\"\n  Surface \"Lid\"\n}\n");
  // A separate node "Loaded" reads the text, so matches come only from what was loaded.
  loaded(text, "Loaded");
  newTime();
  EXPECT_EQ(logicAt({vase_, 0}, "Loaded"), 1);
  EXPECT_EQ(logicAt({jar_, 1}, "Loaded"), 1);
  EXPECT_EQ(logicAt({floor_, 0}, "Loaded"), 0);
}

TEST_F(SurfaceFilterTest, AnObjectListWaitsForTheSceneAndKeepsItsSelectionUntilThen) {
  const std::string text =
      "PassThrough u8:0\nLogicOperation 0\nInvert u8:0\nFilterType 6\n"
      "Filter {\n  Object {\n    Name \"gone.lwo\"\n    Surface \"Glass\"\n  }\n"
      "  Object {\n    Name \"vase.lwo\"\n    Surface \"Glass\"\n"
      "    Surface \"Rim/Gold\"\n  }\n}\n";
  // With `FilterType` 6 the object entries wait for the next new time. A save before then writes
  // them back unchanged, including "gone.lwo".
  loaded(text, "Loaded");
  // Saved before any new time, nothing is lost.
  EXPECT_EQ(saved("Loaded"), text);
  newTime();
  EXPECT_EQ(logicAt({vase_, 0}, "Loaded"), 1);
  EXPECT_EQ(logicAt({vase_, 1}, "Loaded"), 1);
  EXPECT_EQ(logicAt({jar_, 0}, "Loaded"), 0);
  // A file the scene does not have is dropped once the scene is known.
  EXPECT_EQ(saved("Loaded"),
            "PassThrough u8:0\nLogicOperation 0\nInvert u8:0\nFilterType 6\n"
            "Filter {\n  Object {\n    Name \"vase.lwo\"\n    Surface \"Glass\"\n"
            "    Surface \"Rim/Gold\"\n  }\n}\n");
}

// A FilterType or Filter block after the one that loaded the list clears
// what was chosen, not what waits for the next new time.
TEST_F(SurfaceFilterTest, ALaterFilterTypeOrFilterBlockKeepsTheLoadedEntries) {
  const std::string glass =
      "Filter {\n  Object {\n    Name \"vase.lwo\"\n    Surface \"Glass\"\n  }\n}\n";
  const std::string gold =
      "Filter {\n  Object {\n    Name \"vase.lwo\"\n    Surface \"Rim/Gold\"\n  }\n}\n";
  const struct {
    const char *what;
    std::string text;
    std::vector<int> onVase;  // polygons 0 (Glass) and 1 (Rim/Gold)
  } cases[] = {
      {"a second Filter block", "FilterType 6\n" + glass + gold, {1, 1}},
      {"a second FilterType block", "FilterType 6\n" + glass + "FilterType 6\n", {1, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    loaded(c.text, c.what);
    newTime();
    EXPECT_EQ((std::vector<int>{logicAt({vase_, 0}, c.what), logicAt({vase_, 1}, c.what)}),
              c.onVase);
  }
}

TEST_F(SurfaceFilterTest, NamesWrittenWithBackslashesByOlderScenesStillResolve) {
  // The saved `Surface` name is written with a backslash instead of "/". It still resolves to the
  // vase's Rim/Gold on polygon 1 and not to Glass.
  loaded(
      "FilterType 6\nFilter {\n  Object {\n    Name \"vase.lwo\"\n"
      "    Surface \"Rim\\\\Gold\"\n  }\n}\n",
      "Old");
  newTime();
  EXPECT_EQ(logicAt({vase_, 1}, "Old"), 1);
  EXPECT_EQ(logicAt({vase_, 0}, "Old"), 0);
}

class NoSurfaces : public ModuleTest {};

TEST_F(NoSurfaces, TheDialogSaysThereIsNothingToSelect) {
  host::scene::Scene &scene = host::SceneServices::instance().scene();
  const LWItemID car = scene.addNull("Car").id;
  // A scene whose only item is a null has no surfaces, so both the list kind and the name kind
  // have nothing to offer.
  auto &editor = nodes().createEditor("Test graph", "Surface");
  host::panels::XPanel &panel = panelOf(editor.addModuleNode("veskFilter", "Filter"));
  panel.setValue(kFilterBy, static_cast<int>(kSurfaceListByScene));
  panel.click(kPick);
  panel.setValue(kFilterBy, static_cast<int>(kSurfaceName));
  panel.click(kPick);
  std::vector<std::string> lines;
  for (const auto &record : host().messages().records(host::MessageKind::Info)) {
    lines.push_back(record.line1.value_or(""));
  }
  // Each click posts the info line and no classic panel is opened.
  EXPECT_THAT(lines, ElementsAre("There are no items to select.", "There are no items to select."));
  EXPECT_TRUE(host::panels::ClassicPanelService::instance().panels().empty());
  // After switching to the name kind, the "Filter" field holds an empty string rather than no
  // value.
  EXPECT_EQ(panel.value(kFilterText), Value(std::string("")));
  (void)car;
}

}  // namespace
}  // namespace filter_testing

// The item kinds of the Filter node: item names, object names, comment
// lines and a picked list, each optionally with everything below; their
// pick dialogs.
#include <gmock/gmock.h>

#include "filter_node_fixture.h"

namespace filter_testing {
namespace {

using host::panels::ControlRef;
using host::panels::ControlType;
using host::panels::UserScript;
using host::panels::Value;
using ::testing::ElementsAre;

// kNames is the first list box of a pick dialog, and kUnselected is the list labelled "Unselected"
// in the item list dialog.
const ControlRef kNames = ControlRef::nth(ControlType::ListBox, 0);
const ControlRef kUnselected = ControlRef::labelled("Unselected");

class ItemFilterTest : public FilterNodeTest {
 protected:
  // The items among all of the scene's whose samples match.
  std::vector<std::string> matching() const {
    std::vector<std::string> names;
    // Items are walked in scene order, so every expected list in these tests follows scene order,
    // not match order.
    for (const auto &item : scene().items()) {
      if (logicAt({item->id}) == 1) names.push_back(item->name);
    }
    return names;
  }
  void pick(const UserScript &user) const {
    // The script must be queued before the click that opens the dialog, so the dialog runs it.
    classic().scriptNextOpen(user);
    panel().click(kPick);
  }
  std::vector<std::string> dialogRows(const ControlRef &list) const {
    // Rows are read from the most recently opened classic panel.
    return list.find(*classic().panels().back())->shownRows;
  }
};

TEST_F(ItemFilterTest, EachKindMatchesTheItemsItPicks) {
  struct Row {
    Popup kind;
    const char *pattern;
    std::vector<std::string> matching;
  };
  // "JAR*" shows that case is ignored. Only "Jar clone" has a character after "Jar", so only it
  // matches. An empty pattern matches nothing.
  const Row table[] = {
      {kItemName, "car*", {"Car (2)", "Carpet"}},  // the star needs one more character
      {kItemName, "car|car*", {"Car", "Car (2)", "Carpet"}},
      {kItemName, "JAR*", {"Jar clone"}},
      {kItemName, "", {}},
      // Clones are tested by the name of the first object of their file.
      {kObjectName, "Jar", {"Jar", "Jar clone"}},
      {kObjectName, "*jar", {"Shelf jar"}},
      {kObjectName, "Car", {}},  // nulls load no object
      {kItemComment, "*glow*", {"Vase"}},
      {kItemComment, "glow", {}},
  };
  for (const Row &row : table) {
    SCOPED_TRACE(std::string(row.pattern) + " by " + std::to_string(row.kind));
    // The kind is set alone and the text is set directly, because filterBy with an empty pattern
    // would leave the text unchanged.
    filterBy(row.kind);
    panel().setValue(kFilterText, std::string(row.pattern));
    newTime();
    EXPECT_EQ(matching(), row.matching);
  }
}

TEST_F(ItemFilterTest, IncludeChildrenAddsEverythingBelow) {
  // Lamp sits under Body, which sits under Rig, so Include Children must reach two levels down.
  host::scene::Item &lamp = scene().addItem(host::scene::ItemType::Light, "Lamp", body_);
  filterBy(kItemName, "Rig");
  newTime();
  EXPECT_THAT(matching(), ElementsAre("Rig"));
  panel().setValue(kIncludeChildren, 1);
  newTime();
  EXPECT_THAT(matching(), ElementsAre("Rig", "Wheel", "Body", "Lamp"));
  (void)lamp;
}

TEST_F(ItemFilterTest, PickItemAndPickObjectListTheirNames) {
  filterBy(kItemName, "car*");
  // Replace puts the clicked row's text in the pattern, even the literal "(none)".
  pick(UserScript().click(kNames, 0).press("Replace"));
  EXPECT_EQ(classic().panels().back()->title(), "Pick Item:car*");
  EXPECT_THAT(dialogRows(kNames),
              ElementsAre("(none)", "Floor", "Jar", "Jar clone", "Vase", "Shelf jar", "Car",
                          "Car (2)", "Carpet", "Rig", "Wheel", "Body"));
  EXPECT_EQ(panel().value(kFilterText), Value(std::string("(none)")));

  filterBy(kObjectName, "Floor");
  // The object dialog lists only the object items, with no "(none)" row. Row 3 is Vase, and Append
  // joins it to "Floor" with "|".
  pick(UserScript().click(kNames, 3).press("Append"));
  EXPECT_THAT(dialogRows(kNames), ElementsAre("Floor", "Jar", "Jar clone", "Vase", "Shelf jar"));
  EXPECT_EQ(panel().value(kFilterText), Value(std::string("Floor|Vase")));
  newTime();
  EXPECT_THAT(matching(), ElementsAre("Floor", "Vase"));
}

TEST_F(ItemFilterTest, AnItemListIsPickedFromTheObjectItems) {
  filterBy(kItemList);
  panel().setValue(kIncludeChildren, 1);
  // Sorted: Body, Car, Car (2), Carpet, Floor, Jar, Jar clone, Rig, ...
  pick(UserScript().click(kUnselected, 3).ctrlClick(kUnselected, 7).press("Select").press("Ok"));
  EXPECT_EQ(classic().panels().back()->title(), "Select Items");
  newTime();
  // Include Children adds Wheel and Body under Rig.
  EXPECT_THAT(matching(), ElementsAre("Carpet", "Rig", "Wheel", "Body"));

  // Cancel discards Deselect All, so the list picked before is still in effect.
  pick(UserScript().press("Deselect All").press("Cancel"));
  newTime();
  EXPECT_THAT(matching(), ElementsAre("Carpet", "Rig", "Wheel", "Body"));
  // Each picked item is saved in its own Items block with its name, its current id and type 0.
  EXPECT_EQ(saved(),
            "PassThrough u8:0\nLogicOperation 0\nInvert u8:0\nFilterType 8\n"
            "Filter {\n  IncludeChildren u8:1\n"
            "  Items {\n    Item \"Carpet\"\n    ItemID " +
                std::to_string(carpet_) + "\n    ItemType 0\n  }\n" +
                "  Items {\n    Item \"Rig\"\n    ItemID " + std::to_string(rig_) +
                "\n    ItemType 0\n  }\n}\n");
}

}  // namespace
}  // namespace filter_testing

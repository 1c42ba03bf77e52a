/*
 * Tests for LWItem references to scene items and for the item choice lists. A saved reference
 * carries id, type and, in the layout program, the item's name. On load the name is looked up
 * first, so a renumbered item is still found; if no item has that name, the saved id is kept. In
 * the modelling program no name is written. Further tests cover how stored booleans read, the
 * light, surface and object lists, and lists without the item info global.
 */
#include <string>

#include "host/blocks/load_state.h"
#include "host/blocks/save_state.h"
#include "plexa/item.h"
#include "plexa/scene_wrappers.h"
#include "scene_fixture.h"

namespace {

using host::blocks::Encoding;

// Saves `item` and loads the blocks into a fresh reference.
plexa::LWItem roundTrip(plexa::LWItem &item, std::string *text = nullptr) {
  // Saves in the text encoding so tests can search the saved bytes; the optional text receives
  // them.
  host::blocks::SaveState save(Encoding::Text);
  plexa::SaveState saveWrapper(save.record());
  item.Save(saveWrapper);
  std::string bytes;
  EXPECT_TRUE(save.finish(bytes));
  if (text) *text = bytes;
  host::blocks::LoadState load(bytes, "item");
  plexa::LoadState loadWrapper(load.record());
  plexa::LWItem loaded;
  loaded.Load(loadWrapper);
  return loaded;
}

class ItemReference : public SceneTest {};

TEST_F(ItemReference, FindsItsItemByNameAfterRenumbering) {
  scene().addItem(host::scene::ItemType::Light, "Key");
  auto &fill = scene().addItem(host::scene::ItemType::Light, "Fill");
  plexa::LWItem reference(fill.id, LWI_LIGHT);

  // Binary encoding here, showing that name lookup does not depend on the text form.
  host::blocks::SaveState save(Encoding::Binary);
  plexa::SaveState saveWrapper(save.record());
  reference.Save(saveWrapper);
  std::string bytes;
  ASSERT_TRUE(save.finish(bytes));
  EXPECT_EQ(reference.name(), "Fill");

  // Renumbering changes the lights' ids; fill refers to the scene's item, so fill.id is its new id
  // afterwards.
  scene().renumber();
  host::blocks::LoadState load(bytes, "item");
  plexa::LoadState loadWrapper(load.record());
  plexa::LWItem loaded;
  loaded.Load(loadWrapper);
  EXPECT_EQ(loaded.id(), fill.id);
  // The loaded id is the renumbered one found by name, not the id that was saved.
  EXPECT_NE(loaded.id(), reference.id());
  EXPECT_EQ(loaded.type(), static_cast<std::uint32_t>(LWI_LIGHT));
}

TEST_F(ItemReference, KeepsItsIdWhenTheNameIsGone) {
  auto &light = scene().addItem(host::scene::ItemType::Light, "Key");
  plexa::LWItem reference(light.id, LWI_LIGHT);
  std::string text;
  const LWItemID saved = light.id;
  {
    host::blocks::SaveState save(Encoding::Text);
    plexa::SaveState w(save.record());
    reference.Save(w);
    save.finish(text);
  }
  // With no item of the saved name, loading falls back to the saved id.
  light.name = "Renamed";
  host::blocks::LoadState load(text, "item");
  plexa::LoadState w(load.record());
  plexa::LWItem loaded;
  loaded.Load(w);
  EXPECT_EQ(loaded.id(), saved);
}

TEST_F(ItemReference, EmptyNameWritesOnlyIdAndType) {
  // In the modelling program names are neither refreshed nor resolved.
  setProgram(LWSYS_MODELER);
  plexa::LWItem reference(42, LWI_OBJECT);
  std::string text;
  plexa::LWItem loaded = roundTrip(reference, &text);
  // Only an "ItemID" entry is written, with no "Item " name line.
  EXPECT_EQ(text.find("Item "), std::string::npos) << text;
  EXPECT_NE(text.find("ItemID"), std::string::npos) << text;
  EXPECT_EQ(loaded.id(), 42u);
}

TEST_F(ItemReference, NoItemSavesTheNoneName) {
  plexa::LWItem reference;
  std::string text;
  roundTrip(reference, &text);
  // A reference to no item saves the name "(none)".
  EXPECT_NE(text.find("\"(none)\""), std::string::npos) << text;
}

TEST_F(ItemReference, TwoItemsOfOneNameResolveToTheFirst) {
  auto &first = scene().addItem(host::scene::ItemType::Light, "Twin");
  scene().addItem(host::scene::ItemType::Light, "Twin");
  plexa::LWItem reference;
  reference.setType(LWI_LIGHT);
  reference.setName("Twin");
  // With two items of one name, the first added wins; the lookup is case-sensitive, so "twin"
  // finds nothing.
  EXPECT_EQ(reference.resolveByName(), first.id);
  reference.setName("twin");
  EXPECT_EQ(reference.resolveByName(), LWITEM_NULL);
}

TEST_F(ItemReference, StoredBooleanIsTrueOnlyForOne) {
  // Only the stored value 1 reads as true; 2, 0 and a block with no value all read false.
  for (auto [text, expected] : {std::pair{"Flag u8:1\n", true}, std::pair{"Flag u8:2\n", false},
                                std::pair{"Flag u8:0\n", false}, std::pair{"Flag\n", false}}) {
    static const LWBlockIdent blocks[] = {{LWID_('F', 'l', 'a', 'g'), "Flag"}, {0, nullptr}};
    host::blocks::LoadState load(text, "flag");
    plexa::LoadState w(load.record());
    ASSERT_NE(w.findBlock(blocks), 0u) << text;
    EXPECT_EQ(w.readBool(), expected) << text;
  }
}

class ChoiceLists : public SceneTest {
 protected:
  // Three lights and one camera; the camera must not appear in the light lists.
  void SetUp() override {
    SceneTest::SetUp();
    for (const char *name : {"Key", "Fill", "Rim"}) {
      scene().addItem(host::scene::ItemType::Light, name);
    }
    scene().addItem(host::scene::ItemType::Camera, "Camera");
  }
};

TEST_F(ChoiceLists, ItemListsWithAndWithoutTheNoneEntry) {
  // With the none entry, index 0 is the given label and the lights follow at 1 to 3, so count is
  // 4.
  plexa::LWItemCallback withNone(LWI_LIGHT, true, "(no light)");
  plexa::LWItemCallback plain(LWI_LIGHT, false);
  EXPECT_EQ(withNone.count(), 4);
  EXPECT_STREQ(withNone.name(0), "(no light)");
  EXPECT_STREQ(withNone.name(3), "Rim");
  // Any index past the list, or below it, names "(none)".
  EXPECT_STREQ(withNone.name(4), "(none)");
  EXPECT_EQ(plain.count(), 3);
  EXPECT_STREQ(plain.name(0), "Key");
  EXPECT_STREQ(plain.name(-1), "(none)");
}

TEST_F(ChoiceLists, TheModellerShowsNoNames) {
  setProgram(LWSYS_MODELER);
  plexa::LWItemCallback lights(LWI_LIGHT, false);
  // In the modelling program even a valid index names "(none)".
  EXPECT_STREQ(lights.name(1), "(none)");
}

TEST_F(ChoiceLists, SurfacesAndObjects) {
  auto &file = scene().addObjectFile("Objects\\Box.lwo");
  scene().addSurface(file, "Red");
  scene().addSurface(file, "Blue");
  scene().addObject("Box", "Objects\\Box.lwo");

  plexa::SurfaceReference surfaces;
  // Surfaces come from the object file, so both of its surfaces are listed; an index past the end
  // gives an empty string rather than "(none)".
  EXPECT_EQ(surfaces.count(), 2);
  EXPECT_STREQ(surfaces.name(1), "Blue");
  EXPECT_NE(surfaces.current(), nullptr);
  EXPECT_STREQ(surfaces.name(2), "");

  plexa::SceneObjectReference objects;
  EXPECT_EQ(objects.count(), 1);
  EXPECT_STREQ(objects.name(0), "Box");
}

TEST_F(ChoiceLists, WithoutTheServiceTheListsAreEmpty) {
  // SetUp resets the host, so withholding the item info global lasts only for this test.
  host::Host::instance().globals().withhold(LWITEMINFO_GLOBAL);
  plexa::LWItemCallback lights(LWI_LIGHT, false);
  EXPECT_EQ(lights.count(), 0);
}

}  // namespace

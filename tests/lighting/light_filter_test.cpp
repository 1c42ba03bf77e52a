// Light filters over the headless host's scene: which lights each kind
// admits, how the list follows renumbering, and their saved blocks.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>
#include <host/host.h>
#include <host/services/scene_services.h>

#include "lighting/light_filter.h"
#include "plexa/host_words.h"

namespace tessaline {
namespace {

// SetUp resets the host and scene singletons, so every test starts with an empty scene whose first
// item gets id 1. It also installs host::globalLookup before readHostWords is called.
class LightFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Host::instance().reset();
    host::SceneServices::instance().reset();
    plexa::setHostLookup(&host::globalLookup);
    plexa::readHostWords();
  }
  static host::scene::Scene &scene() { return host::SceneServices::instance().scene(); }
  // Adds a light with the given comment lines and returns the id the scene gave it.
  static LWItemID addLight(const std::string &name, std::vector<std::string> comments = {}) {
    host::scene::Item &light = scene().addItem(host::scene::ItemType::Light, name);
    light.comments = std::move(comments);
    return light.id;
  }
  // Maps ids to names through the scene, so every id in lights must name an item of it.
  static std::set<std::string> namesOf(const LightSet &lights) {
    std::set<std::string> names;
    for (LWItemID id : lights) names.insert(scene().item(id)->name);
    return names;
  }
};

struct NameCase {
  const char *pattern;
  std::set<std::string> admitted;
};

TEST_F(LightFilterTest, NameFilterAdmitsTheLightsWhoseWholeNameMatches) {
  for (const char *name : {"Key Light", "key_2", "Fill", "Fill 2", "Key", "Spot1", "spotA", "Spot",
                           "Spot12", "Back", "aack"}) {
    addLight(name);
  }
  // A null whose name fits "KEY*"; it must stay out, since only lights count.
  scene().addNull("Key null");  // not a light
  // Against "KEY*|fill", "key_2" and "Fill" show that matching ignores case, and "Fill 2" staying
  // out shows the whole name must match. An empty pattern and a lone "|" admit nothing.
  const NameCase cases[] = {
      {"KEY*|fill", {"Key Light", "key_2", "Fill"}},
      {"spot?", {"Spot1", "spotA"}},
      {"[ab]ack", {"Back", "aack"}},
      {"", {}},
      {"|", {}},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(c.pattern);
    LightNameFilter filter;
    filter.setFilterString(c.pattern);
    filter.Update();
    EXPECT_EQ(namesOf(filter.activeLights()), c.admitted);
  }
}

TEST_F(LightFilterTest, CommentFilterAdmitsALightWhenAnyLineMatches) {
  // Warm matches through either of its lines, while Cold's one line fits neither alternative. With
  // "*", Bare stays out because it has no line to match.
  addLight("Warm", {"rim", "group=warm"});
  addLight("Cold", {"group=cold"});
  addLight("Bare");
  LightCommentFilter filter;
  filter.setFilterString("group=warm|rim*");
  filter.Update();
  EXPECT_EQ(namesOf(filter.activeLights()), (std::set<std::string>{"Warm"}));
  filter.setFilterString("*");
  filter.Update();
  EXPECT_EQ(namesOf(filter.activeLights()), (std::set<std::string>{"Warm", "Cold"}));
}

TEST_F(LightFilterTest, ListFilterKeepsItsIdsThroughRenumberingAndDeletion) {
  LightListFilter filter;
  filter.setItems({5, 7, 9});
  // Pairs of old and new id, ended by 0, 0: 5 becomes 7 and 9 becomes 11, and the second pair for
  // 5 is ignored. 7 has no pair and stays, so the list holds {7, 11}.
  const LWItemID pairs[] = {5, 7, 9, 11, 5, 13, 0, 0};
  filter.ChangeID(plexa::itemIdMap(pairs));      // the first pair of an id wins
  EXPECT_EQ(filter.items(), (LightSet{7, 11}));  // 5 became 7, which was listed
  filter.Update();
  EXPECT_EQ(filter.activeLights(), (LightSet{7, 11}));  // no such lights: kept, never matched
  LightSet used{3};
  // UseItems adds to the caller's set and keeps the 3 already there.
  filter.UseItems(used);
  EXPECT_EQ(used, (LightSet{3, 7, 11}));
}

TEST_F(LightFilterTest, ACloneIsADeepCopyNobodyHoldsYet) {
  LightListFilter original;
  original.setItems({4});
  // Update runs before Clone, so the copy must carry the active lights too.
  original.Update();
  const plexa::Reference<LightFilter> copy = original.Clone();
  original.setItems({6});
  // A count of 1 means only the returned Reference holds the copy.
  EXPECT_EQ(copy->referenceCount(), 1u);
  EXPECT_EQ(static_cast<const LightListFilter &>(*copy).items(), (LightSet{4}));
  EXPECT_EQ(copy->activeLights(), (LightSet{4}));
}

TEST_F(LightFilterTest, FiltersSaveAndLoadTheirSettings) {
  const LWItemID key = addLight("Key");
  const LWItemID fill = addLight("Fill");
  LightListFilter list;
  list.setItems({key, fill});
  host::blocks::SaveState save(host::blocks::Encoding::Text);
  plexa::SaveState writer(save.record());
  list.Save(writer);
  std::string text;
  ASSERT_TRUE(save.finish(text));

  // Key and Fill got ids 1 and 2 in the fresh scene; each entry is written with ItemType 1.
  EXPECT_EQ(text,
            "Items {\n  Item \"Key\"\n  ItemID 1\n  ItemType 1\n}\n"
            "Items {\n  Item \"Fill\"\n  ItemID 2\n  ItemType 1\n}\n");
  host::blocks::LoadState load(text, "light list");
  plexa::LoadState reader(load.record());
  LightListFilter loaded;
  // Loading replaces this earlier list rather than adding to it.
  loaded.setItems({9});
  loaded.Load(reader);
  EXPECT_EQ(loaded.items(), (LightSet{key, fill}));

  LightNameFilter name;
  name.setFilterString("Key*|Fill");
  host::blocks::SaveState nameSave(host::blocks::Encoding::Text);
  plexa::SaveState nameWriter(nameSave.record());
  name.Save(nameWriter);
  std::string nameText;
  ASSERT_TRUE(nameSave.finish(nameText));
  EXPECT_EQ(nameText, "FilterString \"Key*|Fill\"\n");
  host::blocks::LoadState nameLoad(nameText, "light name");
  plexa::LoadState nameReader(nameLoad.record());
  // A comment filter reads the block a name filter wrote, since each keeps only FilterString.
  LightCommentFilter comment;  // the same blocks
  comment.Load(nameReader);
  EXPECT_EQ(comment.filterString(), "Key*|Fill");
}

// A lamp model and its light often share a name: the list must find the
// light again, whether it saved the reference itself or an older scene
// stored it with the object type.
TEST_F(LightFilterTest, ListFindsItsLightAgainWhenAnObjectHasTheSameName) {
  // An object and a light share the name; the round trip in both encodings must still give back
  // the light's id.
  scene().addNull("Lamp");
  const LWItemID lamp = addLight("Lamp");
  for (const host::blocks::Encoding encoding :
       {host::blocks::Encoding::Text, host::blocks::Encoding::Binary}) {
    SCOPED_TRACE(encoding == host::blocks::Encoding::Text ? "text" : "binary");
    LightListFilter list;
    list.setItems({lamp});
    host::blocks::SaveState save(encoding);
    plexa::SaveState writer(save.record());
    list.Save(writer);
    std::string bytes;
    ASSERT_TRUE(save.finish(bytes));
    host::blocks::LoadState load(bytes, "light list");
    plexa::LoadState reader(load.record());
    LightListFilter loaded;
    loaded.Load(reader);
    EXPECT_EQ(loaded.items(), (LightSet{lamp}));
  }

  struct Stored {
    const char *text;
    LightSet items;
  };
  // ItemType 0 with the light's name resolves to the light's current id, not the stored 40; with
  // no light named "Gone", 40 stays.
  const Stored cases[] = {
      // Saved with type 0 by earlier versions, with the id the light had then.
      {"Items {\n  Item \"Lamp\"\n  ItemID 40\n  ItemType 0\n}\n", {lamp}},
      // No light of that name: the stored id stays, as for any reference.
      {"Items {\n  Item \"Gone\"\n  ItemID 40\n  ItemType 0\n}\n", {40}},
  };
  for (const Stored &c : cases) {
    SCOPED_TRACE(c.text);
    host::blocks::LoadState load(c.text, "light list");
    plexa::LoadState reader(load.record());
    LightListFilter loaded;
    loaded.Load(reader);
    EXPECT_EQ(loaded.items(), c.items);
  }
}

}  // namespace
}  // namespace tessaline

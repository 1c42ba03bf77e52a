// A node's settings table: what the panel sees, what is saved, what a load
// keeps when a block is missing or holds no number.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>

#include "plexa/node_settings.h"

namespace {

// The defaults, 7 and false, are what a load keeps for a setting it cannot read.
struct Probe {
  std::int32_t count = 7;
  bool on = false;
};

constexpr std::uint32_t kCount = 0x9000, kOn = 0x9001;
// Each row ties a panel id to a block id and name and to the member it stores.
const plexa::NodeSettings<Probe, 2> kSettings{{{
    {kCount, {LWID_('C', 'O', 'N', 'T'), "Count"}, nullptr, &Probe::count},
    {kOn, {LWID_('O', 'N', 'O', 'F'), "On"}, &Probe::on},
}}};

// A missing block or one without a number leaves the default; of two blocks the later one wins.
TEST(NodeSettings, ALoadSetsWhatItFindsAndKeepsTheRest) {
  struct Case {
    const char *name;
    const char *text;
    std::int32_t count;
    bool on;
  } cases[] = {
      {"both", "Count 5\nOn u8:1\n", 5, true},
      {"either order", "On u8:1\nCount 5\n", 5, true},
      {"the switch alone", "On u8:1\n", 7, true},
      {"nothing", "", 7, false},
      {"no number", "Count \"five\"\n", 7, false},
      {"the last of two", "Count 1\nCount 2\n", 2, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe;
    host::blocks::LoadState state(c.text, "probe", host::blocks::Encoding::Text);
    plexa::LoadState load(state.record());
    kSettings.load(probe, load);
    EXPECT_EQ(probe.count, c.count);
    EXPECT_EQ(probe.on, c.on);
  }
}

// Saved in table order; the count -3 is written in its unsigned 32-bit form, 2^32 - 3 =
// 4294967293, and loads back as -3.
TEST(NodeSettings, SavedInTheTablesOrderAndLoadedBackWhole) {
  Probe probe;
  probe.count = -3;
  probe.on = true;
  host::blocks::SaveState state(host::blocks::Encoding::Text);
  plexa::SaveState save(state.record());
  kSettings.save(probe, save);
  std::string text;
  ASSERT_TRUE(state.finish(text));
  EXPECT_EQ(text, "Count 4294967293\nOn u8:1\n");

  Probe loaded;
  host::blocks::LoadState back(text, "probe", host::blocks::Encoding::Text);
  plexa::LoadState load(back.record());
  kSettings.load(loaded, load);
  EXPECT_EQ(loaded.count, -3);
  EXPECT_TRUE(loaded.on);
}

// get returns the member's address for the count and null for an unknown id; set reports whether
// the id is the table's, and copy takes every setting.
TEST(NodeSettings, ThePanelGetsAndSetsEachSettingByItsId) {
  Probe probe;
  int scratch = -1;
  EXPECT_EQ(kSettings.get(probe, kCount, scratch), &probe.count);
  // The bool is handed to the panel as an int through scratch, here 0.
  EXPECT_EQ(*static_cast<int *>(kSettings.get(probe, kOn, scratch)), 0);
  EXPECT_EQ(kSettings.get(probe, 0x9999, scratch), nullptr);

  const int five = 5, one = 1;
  EXPECT_TRUE(kSettings.set(probe, kCount, &five));
  EXPECT_TRUE(kSettings.set(probe, kOn, &one));
  EXPECT_EQ(probe.count, 5);
  EXPECT_TRUE(probe.on);
  // A null value changes nothing; an unknown id is not the table's.
  EXPECT_TRUE(kSettings.set(probe, kCount, nullptr));
  EXPECT_EQ(probe.count, 5);
  EXPECT_FALSE(kSettings.set(probe, 0x9999, &five));

  Probe copy;
  kSettings.copy(copy, probe);
  EXPECT_EQ(copy.count, 5);
  EXPECT_TRUE(copy.on);
}

}  // namespace

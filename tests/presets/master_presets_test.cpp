// The global shader master's "Presets" menu in the built module, loaded by
// the host as the application loads it.
#include <string>

#include <gmock/gmock.h>

#include "common/module_fixture.h"
#include "override/master.h"
#include "preset_fixture.h"

namespace {

using host::panels::FormAnswer;
using host::panels::Value;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Panel control ids used below. kContent and kUser are indexes into the save form's Type list:
// Content, Global, User.
constexpr std::uint32_t kGlobalShading = 0x801, kDisableSurfaceNodes = 0x803, kPresets = 0x805;
constexpr int kContent = 0, kUser = 2;

class MasterPresets : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    folders.install();
  }
  fs::path presetFile(const char *kind, const char *file) const {
    return folders.presets(kind, "MasterHandler", "tessaline") / file;
  }
  // Queues the next form's answer: the name under 0x800, the location index under 0x801, and
  // confirmed. Five fixed entries follow the presets in the menu, so the separator sits at index
  // presets and Save as Preset at presets + 1.
  static void saveAs(host::panels::XPanel &panel, const std::string &name, int type) {
    host::panels::XPanelService::instance().answerNextForm({{{0x800, name}, {0x801, type}}, true});
    const int presets = static_cast<int>(panel.choices(kPresets).size()) - 5;
    panel.pickCommand(kPresets, presets + 1);
  }

  PresetFolders folders;
};

TEST_F(MasterPresets, APresetKeepsTheMastersSettingsAndBringsThemBack) {
  Master master;
  auto &panel = master.panel();
  // With no presets yet, the menu holds only the separator and four commands.
  EXPECT_THAT(panel.choices(kPresets), SizeIs(5));
  panel.setValue(kGlobalShading, 0);
  panel.setValue(kDisableSurfaceNodes, 1);
  saveAs(panel, "Night", kContent);

  const fs::path file = presetFile("Content", "Night.cfg");
  ASSERT_TRUE(fs::exists(file));
  const std::string text = readFile(file);
  EXPECT_THAT(text, HasSubstr("Name \"Night\""));
  for (const char *block :
       {"Preset {", "Enabled u8:0", "Nodes", "DisableSurfaceNodes u8:1", "LightGroup {"}) {
    EXPECT_THAT(text, HasSubstr(block));
  }

  panel.setValue(kGlobalShading, 1);
  panel.setValue(kDisableSurfaceNodes, 0);
  // The saved preset comes first in the menu, under its Content location.
  ASSERT_EQ(panel.choices(kPresets)[0], "[Content]\x03(a:56)Night");
  const int refreshes = panel.refreshes();
  panel.pickCommand(kPresets, 0);
  EXPECT_EQ(panel.value(kGlobalShading), Value(0));
  EXPECT_EQ(panel.value(kDisableSurfaceNodes), Value(1));
  // Loading a preset refreshes the panel exactly once.
  EXPECT_EQ(panel.refreshes(), refreshes + 1);
  const auto infos = messages(host::MessageKind::Info);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.back().line1, "Loaded Preset: Night");
}

// A preset whose name says "default" is where every new master starts.
TEST_F(MasterPresets, ANewMasterStartsFromTheDefaultPreset) {
  {
    Master first;
    first.panel().setValue(kDisableSurfaceNodes, 1);
    saveAs(first.panel(), "Studio Default", kUser);
  }
  ASSERT_TRUE(fs::exists(presetFile("Settings", "Studio Default.cfg")));
  // The log is cleared so that the check below sees only what the second master posts.
  host().messages().clear();

  Master next;
  // The second master starts from the saved value and posts no message at all.
  EXPECT_EQ(next.panel().value(kDisableSurfaceNodes), Value(1));
  EXPECT_THAT(host().messages().records(), IsEmpty());
}

}  // namespace

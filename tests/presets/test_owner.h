// An owner of settings made of the module's code linked into the test and
// attached to the headless host: one number as its settings, a panel with a
// "Presets" menu, and a way to make its loading fail.
#ifndef TESTS_PRESETS_TEST_OWNER_H
#define TESTS_PRESETS_TEST_OWNER_H

#include <cstdint>

#include <host/host.h>
#include <host/panels/xpanel_service.h>

#include "plexa/host_words.h"
#include "plexa/xpanel_interface.h"
#include "presets/preset_handler.h"
#include "presets/simple_preset.h"

// One id ties the popup together: it appears in kControls, kData and both hint groups of kHints,
// and is passed to setPanel and setData, so every use has to change together.
constexpr std::uint32_t kMenu = 0x805;
constexpr const char *kOwnerClass = "TestHandler";
constexpr const char *kOwnerName = "Owner";

class TestOwner : public plexa::XPanelInterface, public tessaline::PresetHandler {
 public:
  // The presets get their name and class here, but no owner until start() calls setOwner, so
  // loading through them needs start() first.
  TestOwner() : presets(kOwnerName, kOwnerClass) {}
  ~TestOwner() override = default;

  // What the owner's constructor does once it can load.
  void start() { presets.setOwner(this); }

  // The panel is made only on the first call, while panelId() is still zero. That call registers
  // the menu with the presets and stores them as the popup's data. Every call then looks the panel
  // up in the host's service by id, which is why menu() and pick() go through this method.
  host::panels::XPanel &hostPanel() {
    if (!panelId()) {
      CreateViewPanel(kControls, kData, kHints, true);
      presets.setPanel(kMenu, &panel());
      plexa::XPanelFuncs funcs;
      // The cast passes the PopUpCallback part of the presets, which is the type whose
      // countCallback and nameCallback the hints name.
      funcs.globalPtr()->setData(panelId(), kMenu, static_cast<plexa::PopUpCallback *>(&presets));
    }
    return host::panels::XPanelService::instance().panel(panelId());
  }
  std::vector<std::string> menu() { return hostPanel().choices(kMenu); }
  void pick(int index) { hostPanel().pickCommand(kMenu, index); }

  // Blocks are read until findBlock returns zero. Each "VALU" block overwrites value, so the last
  // one wins. A "FAIL" block stops the load at once with an error message, and nullptr reports
  // success.
  LWError LoadPreset(plexa::LoadState &state) override {
    for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
      if (id == kBlocks[1].id) return "broken settings";
      state.readU4(&value);
      state.endBlock();
    }
    return nullptr;
  }
  // Only the "VALU" block is ever written, so a saved preset never fails to load; failing needs
  // settings that hold a "FAIL" block.
  void SavePreset(plexa::SaveState &state) override {
    state.beginBlock(kBlocks[0]);
    state.writeU4(&value);
    state.endBlock();
  }

  std::uint32_t value = 0;
  tessaline::SimplePreset presets;

 private:
  // LoadPreset picks entries by index, with 0 for "VALU" and 1 for "FAIL", and the zero entry ends
  // the list for findBlock.
  static inline const LWBlockIdent kBlocks[] = {
      {LWID_('V', 'A', 'L', 'U'), "Value"}, {LWID_('F', 'A', 'I', 'L'), "Fail"}, {0, nullptr}};
  static inline const LWXPanelControl kControls[] = {{kMenu, "Presets", "vPopCmd"},
                                                     {0, nullptr, nullptr}};
  static inline const LWXPanelDataDesc kData[] = {{kMenu, "", "integer"}, {0, nullptr, nullptr}};
  // Each group is a tag, the control id, then its functions: count and name for the popup's
  // entries, and the command run when one is picked. The final 0 ends the list.
  static inline const LWXPanelHint kHints[] = {
      plexa::hintWord(XPTAG_POPFUNCS),
      kMenu,
      plexa::hintWord(&plexa::PopUpCallback::countCallback),
      plexa::hintWord(&plexa::PopUpCallback::nameCallback),
      plexa::hintWord(XPTAG_POPCMDFUNC),
      kMenu,
      plexa::hintWord(&plexa::XPanelInterface::popupCommandCallback),
      0,
  };
};

#endif

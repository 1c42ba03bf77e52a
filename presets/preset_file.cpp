#include "presets/preset_file.h"

#include <cstdint>

#include "plexa/files.h"
#include "plexa/paths.h"

namespace tessaline {

namespace {
const LWBlockIdent kBlocks[] = {
    {LWID_('V', 'E', 'R', 'S'), "Version"},
    {LWID_('N', 'A', 'M', 'E'), "Name"},
    {LWID_('P', 'R', 'E', 'S'), "Preset"},
    {0, nullptr},
};
enum BlockIndex { kVersion, kName, kPreset };
}  // namespace

std::string PresetFile::fileStem() const {
  const auto last = path_.find_last_of("\\/");
  return plexa::StripExtension(last == std::string::npos ? path_ : path_.substr(last + 1));
}

std::optional<std::string> PresetFile::ReadName() const {
  plexa::File file(path_, plexa::File::kLoad);
  if (!file.isOpen()) return std::nullopt;
  plexa::LoadState state(file.loadState());
  std::string name = fileStem();
  bool hasPreset = false;
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    if (id == kBlocks[kName].id) state.readString(name, kNameBuffer);
    if (id == kBlocks[kPreset].id) hasPreset = true;
    state.endBlock();
  }
  if (!hasPreset) return std::nullopt;
  return name;
}

PresetFile::Loaded PresetFile::Load(PresetHandler &owner) const {
  Loaded loaded;
  loaded.name = fileStem();
  plexa::File file(path_, plexa::File::kLoad);
  if (!file.isOpen()) return loaded;
  loaded.opened = true;
  plexa::LoadState state(file.loadState());
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    if (id == kBlocks[kVersion].id) {
      std::int16_t version = 0;
      state.readI2(&version);
    } else if (id == kBlocks[kName].id) {
      state.readString(loaded.name, kNameBuffer);
    } else if (id == kBlocks[kPreset].id) {
      loaded.hadPreset = true;
      if (LWError error = owner.LoadPreset(state)) loaded.error = error;
      // The owner may stop inside one of its own blocks ("EndPlugin"), so
      // the level it leaves is not known: nothing after it is read.
      break;
    }
    state.endBlock();
  }
  return loaded;
}

bool PresetFile::Save(const std::string &name, PresetHandler &owner) const {
  plexa::File file(path_, plexa::File::kSave);
  if (!file.isOpen()) return false;
  plexa::SaveState state(file.saveState());
  const std::int16_t version = 1;
  state.beginBlock(kBlocks[kVersion]);
  state.writeI2(&version);
  state.endBlock();
  state.beginBlock(kBlocks[kName]);
  state.writeString(name);
  state.endBlock();
  state.beginBlock(kBlocks[kPreset], false);
  owner.SavePreset(state);
  state.endBlock();
  return true;
}

}  // namespace tessaline

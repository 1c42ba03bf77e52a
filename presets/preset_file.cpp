#include "presets/preset_file.h"

#include <cstdint>

#include "plexa/file_system.h"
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

PresetFile::Scan PresetFile::Read() const {
  Scan scan;
  scan.name = fileStem();
  if (!plexa::isRegularFile(path_)) return scan;
  plexa::File file(path_, plexa::File::kLoad);
  if (!file.isOpen()) return scan;
  scan.opened = true;
  plexa::LoadState state(file.loadState());
  // The host's reader stops at the first fault and from then on leaves no
  // block: a block that was entered and not left again is where the file
  // broke off (an unclosed block, an unterminated string, ...).
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    if (id == kBlocks[kName].id) state.readString(scan.name, kNameBuffer);
    if (id == kBlocks[kPreset].id) scan.hasPreset = true;
    state.endBlock();
    if (state.depth() != 0) {
      const int index = id == kBlocks[kVersion].id ? kVersion
                        : id == kBlocks[kName].id  ? kName
                                                   : kPreset;
      scan.damage = kBlocks[index].token;
      return scan;
    }
  }
  if (state.depth() != 0) scan.damage = "";
  return scan;
}

std::optional<std::string> PresetFile::ReadName() const {
  Scan scan = Read();
  if (!scan.opened || !scan.hasPreset) return std::nullopt;
  return scan.name;
}

PresetFile::Loaded PresetFile::Load(PresetHandler &owner) const {
  Loaded loaded;
  const Scan scan = Read();
  loaded.opened = scan.opened;
  loaded.name = scan.name;
  loaded.damage = scan.damage;
  if (!scan.opened || scan.damage || !scan.hasPreset) return loaded;
  plexa::File file(path_, plexa::File::kLoad);
  if (!file.isOpen()) {
    loaded.opened = false;
    return loaded;
  }
  plexa::LoadState state(file.loadState());
  static const LWBlockIdent kPresetOnly[] = {kBlocks[kPreset], {0, nullptr}};
  if (state.findBlock(kPresetOnly)) {
    loaded.hadPreset = true;
    if (LWError error = owner.LoadPreset(state)) loaded.error = error;
    // The owner may stop inside one of its own blocks ("EndPlugin"), so the
    // level it leaves is not known: nothing after it is read.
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

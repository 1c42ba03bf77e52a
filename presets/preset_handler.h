#ifndef TESSALINE_PRESETS_PRESET_HANDLER_H
#define TESSALINE_PRESETS_PRESET_HANDLER_H

// The interface of an owner of settings that keeps presets.

#include <lwsdk/types.h>

#include "plexa/storeable.h"

namespace tessaline {

// What an owner of settings does for its presets: write the settings into a
// preset file's "Preset" block and read them back from one.
class PresetHandler {
 public:
  virtual ~PresetHandler() = default;
  // Null, or the text of what went wrong.
  virtual LWError LoadPreset(plexa::LoadState &state) = 0;
  virtual void SavePreset(plexa::SaveState &state) = 0;
};

}  // namespace tessaline

#endif

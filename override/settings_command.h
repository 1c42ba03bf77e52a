#ifndef TESSALINE_OVERRIDE_SETTINGS_COMMAND_H
#define TESSALINE_OVERRIDE_SETTINGS_COMMAND_H

// The command that opens the master's settings.

#include "plexa/handlers.h"

namespace tessaline {

// Opens the master's panel, adding the master to the scene first when the
// scene has none.
class OpenSettingsUI final : public plexa::LayoutGenericHandler {
 public:
  static constexpr plexa::ServerDeclaration kServer{"veskTessaline", "vesk tessaline...", "vesk",
                                                    "Global shading override"};

  using LayoutGenericHandler::LayoutGenericHandler;
  int Activate() override;
};

}  // namespace tessaline

#endif

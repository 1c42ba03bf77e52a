/*
 * Maps palette numbers to RGB colours for both panel kinds; the static assert checks that their
 * text colour numbers agree, so one mapping serves both.
 */
#include "host/panels/palette.h"

#include <lwsdk/panel.h>
#include <lwsdk/xpanel.h>

namespace host::panels {

static_assert(LWXP_TEXT_COLOR == LWP_COLOR_TEXT, "both panel kinds share one palette");

Rgb paletteColour(int number) {
  switch (number) {
    case LWP_COLOR_BACKGROUND:
      return kPanelBackground;
    case LWP_COLOR_WHITE:
      return {255, 255, 255};
    case LWP_COLOR_BLACK:
      return {0, 0, 0};
    case LWP_COLOR_HILIGHT:
      return {255, 200, 0};
    case LWP_COLOR_SHADOW:
      return kControlFrame;
    case LWP_COLOR_TEXT:
      return kTextColour;
    default:
      // Any other number gets kUnknownColour instead of failing.
      return kUnknownColour;
  }
}

}  // namespace host::panels

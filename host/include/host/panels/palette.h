// The colour numbers of the host's panels and what they look like.
#ifndef HOST_PANELS_PALETTE_H
#define HOST_PANELS_PALETTE_H

#include "host/panels/image.h"

namespace host::panels {

// The colour of a palette number (LWP_COLOR_* of panel.h; LWXP_TEXT_COLOR of
// xpanel.h is the same text colour). Fixed values:
//   background (170, 170, 170), white (255, 255, 255), black (0, 0, 0),
//   highlight (255, 200, 0), shadow (90, 90, 90), text (20, 20, 20).
// Any other number is magenta (255, 0, 255), so that a wrong number shows.
Rgb paletteColour(int number);

// Colours the host draws its own parts of a panel in.
inline constexpr Rgb kPanelBackground{170, 170, 170};
inline constexpr Rgb kControlFrame{90, 90, 90};
inline constexpr Rgb kFieldBackground{200, 200, 200};
inline constexpr Rgb kTextColour{20, 20, 20};
inline constexpr Rgb kUnknownColour{255, 0, 255};

}  // namespace host::panels

#endif

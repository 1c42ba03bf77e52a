// The area an XPanel control draws into, behind the LWXPDrAreaID a draw
// function receives, and the drawing table of "LWXPanel".
#ifndef HOST_SOURCE_PANELS_XPANEL_DRAW_H
#define HOST_SOURCE_PANELS_XPANEL_DRAW_H

#include <lwsdk/xpanel.h>

#include "host/panels/image.h"

namespace host::panels {

// Lives for one draw call; coordinates are the image's.
struct XPDrawArea {
  Image *image = nullptr;
  LWXPDrAreaID handle() { return reinterpret_cast<LWXPDrAreaID>(this); }
};

// The drawing functions handed out as LWXPanelFuncs::drawf. A null area is
// ignored (a module drawing outside a draw call).
LWXPDrawFuncs *xpanelDrawFunctions();

}  // namespace host::panels

#endif

// Applying a module's hint array to a panel's design.
#ifndef HOST_SOURCE_PANELS_XPANEL_HINTS_H
#define HOST_SOURCE_PANELS_XPANEL_HINTS_H

#include <cstdint>
#include <string>

#include "host/panels/xpanel.h"

namespace host::panels {

// Applies every hint of `hints` to `design`, or, when one of them is
// malformed, none: then false, with `error` naming the hint and the fault.
bool applyHintArray(XPanelDesign &design, std::uint32_t about, const LWXPanelHint *hints,
                    std::string &error);

// "XPTAG_STRLIST", or the tag in hex when the host does not know it.
std::string tagName(std::uint32_t tag);

}  // namespace host::panels

#endif

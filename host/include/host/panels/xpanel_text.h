// An XPanel written out for people: what a user would see on it.
#ifndef HOST_PANELS_XPANEL_TEXT_H
#define HOST_PANELS_XPANEL_TEXT_H

#include <iosfwd>

#include "host/panels/xpanel.h"

namespace host::panels {

// One line per control or group in layout order, indented by group depth:
// id, quoted label, kind, then what applies of: the value ("integer = 2",
// "integer = -" when the module shows none), the choices, "button",
// "command", "draws", "config 0x...", "disabled" (with its reason),
// "hidden". Then the unknown hints and the rejected hint arrays, if any.
// Reading the values calls the module's get callback. Example:
//
//   XPanel #1 (view)
//     0x9003  "Operation"  iPopChoice  integer = 0  choices "A AND B" | "A OR B"
//     group 0x80B  ""
//       0x801  "Global Shading Enabled"  iBoolean  integer = 1
void printXPanel(std::ostream &out, const XPanel &panel);

}  // namespace host::panels

#endif

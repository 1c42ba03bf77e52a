// A classic panel written out for people: what the host showed of it.
#ifndef HOST_PANELS_CLASSIC_TEXT_H
#define HOST_PANELS_CLASSIC_TEXT_H

#include <iosfwd>

#include "host/panels/classic_panel.h"

namespace host::panels {

// A title line, then one line per control in the order added: type, quoted
// label (rich-text codes removed), box as WxH+X+Y, and what it showed: a text
// control's lines, a list's rows, a string control's text. Rows and lines
// are quoted and separated by " | ". Example:
//
//   Panel #2 "About tessaline" (opened 1 time, last closed: window closed)
//     CanvasControl  ""  376x82+12+6
//     TextControl  ""  364x74+6+92  "tessaline" | " " | "We thank ..."
void printClassicPanel(std::ostream &out, const ClassicPanel &panel);

}  // namespace host::panels

#endif

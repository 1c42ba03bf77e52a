// Text on panels: fixed metrics and a tiny built-in bitmap font.
#ifndef HOST_PANELS_TEXT_H
#define HOST_PANELS_TEXT_H

#include <string>
#include <string_view>

#include "host/panels/image.h"

namespace host::panels {

// Every visible character takes a cell 6 pixels wide and 8 high; its glyph
// is 5 by 7 pixels at the cell's top left. Digits, letters (lower case drawn
// as upper case) and common punctuation have glyphs; a space draws nothing;
// any other character draws a hollow 5 by 7 box.
inline constexpr int kCharWidth = 6;
inline constexpr int kTextHeight = 8;

// The text without the host's rich-text codes: the byte 0x03 followed by a
// parenthesised code such as "(c:Nc_HILIGHT)" or "(i:MIMG_RIGHTARROW)".
// Codes take no room and draw nothing. An unclosed code runs to the end.
std::string visibleText(std::string_view text);

// kCharWidth per visible character.
int textWidth(std::string_view text);

// Draws the visible characters of `text` with the cell of the first one at
// (x, y), only inside `clip`.
void drawText(Image &image, const Rect &clip, int x, int y, std::string_view text, Rgb colour);

}  // namespace host::panels

#endif

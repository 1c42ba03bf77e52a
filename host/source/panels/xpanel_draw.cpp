/*
 * Implements the drawing table that XPanel controls receive. Each function turns the opaque area
 * handle back into the XPDrawArea it was made from and draws into that area's Image. Palette
 * indexes pass through paletteColour and RGB triples through clampedRgb. A null handle, or an area
 * without an image, makes every draw call do nothing. xpanelDrawFunctions hands out the one static
 * table.
 */
#include "xpanel_draw.h"

#include <cstdlib>

#include "host/panels/palette.h"
#include "host/panels/text.h"

namespace host::panels {
namespace {

// The handle is the XPDrawArea's own address, as made by XPDrawArea::handle, so casting it back is
// the whole lookup.
Image *imageOf(LWXPDrAreaID area) {
  return area ? reinterpret_cast<XPDrawArea *>(area)->image : nullptr;
}

void box(LWXPDrAreaID area, Rgb colour, int x, int y, int w, int h) {
  if (Image *image = imageOf(area)) image->fill({x, y, w, h}, colour);
}

void drawPixel(LWXPDrAreaID area, int color, int x, int y) {
  if (Image *image = imageOf(area)) image->set(x, y, paletteColour(color));
}

void drawRGBPixel(LWXPDrAreaID area, int r, int g, int b, int x, int y) {
  if (Image *image = imageOf(area)) image->set(x, y, clampedRgb(r, g, b));
}

// Bresenham; both ends drawn. Long lines are clipped by the image, one pixel
// at a time, so a line far outside the area still ends.
void drawLine(LWXPDrAreaID area, int color, int x, int y, int x2, int y2) {
  Image *image = imageOf(area);
  if (!image) return;
  Rgb colour = paletteColour(color);
  // The differences are taken in long long so that subtracting two extreme ints cannot overflow.
  // For example, (0,0) to (3,1) gives dx 3, dy -1 and error 2, and lights (0,0), (1,0), (2,1),
  // (3,1).
  long long dx = std::llabs(0LL + x2 - x), dy = -std::llabs(0LL + y2 - y);
  int stepX = x < x2 ? 1 : -1, stepY = y < y2 ? 1 : -1;
  long long error = dx + dy;
  // Caps the loop at 65536 pixels, so a longer line stops drawing after that many.
  constexpr long long kMaxSteps = 1 << 16;
  for (long long steps = 0; steps < kMaxSteps; ++steps) {
    image->set(x, y, colour);
    if (x == x2 && y == y2) return;
    long long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void drawBox(LWXPDrAreaID area, int color, int x, int y, int w, int h) {
  box(area, paletteColour(color), x, y, w, h);
}

void drawRGBBox(LWXPDrAreaID area, int r, int g, int b, int x, int y, int w, int h) {
  box(area, clampedRgb(r, g, b), x, y, w, h);
}

// The area is ignored; a null text measures 0 wide.
int measureWidth(LWXPDrAreaID, const char *text) {
  return text ? textWidth(text) : 0;
}

// Every text, including null, reports the same fixed height.
int measureHeight(LWXPDrAreaID, const char *) {
  return kTextHeight;
}

void drawTextAt(LWXPDrAreaID area, const char *text, int color, int x, int y) {
  Image *image = imageOf(area);
  if (image && text) panels::drawText(*image, image->bounds(), x, y, text, paletteColour(color));
}

// The positional initialiser must follow the member order of LWXPDrawFuncs, or calls land on the
// wrong function.
LWXPDrawFuncs drawFunctions = {drawPixel,  drawRGBPixel, drawLine,      drawBox,
                               drawRGBBox, measureWidth, measureHeight, drawTextAt};

}  // namespace

LWXPDrawFuncs *xpanelDrawFunctions() {
  return &drawFunctions;
}

}  // namespace host::panels

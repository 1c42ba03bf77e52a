/*
 * Paints the area white and centres a fixed logo bitmap whose pixels are stored as blue, green,
 * red. It then right-aligns the platform version text and the build date near the top edge.
 */
#include "plexa/logo.h"

#include <tessaline_build_date.h>
#include <tessaline_version.h>

namespace plexa {

#ifdef _WIN64
const char kVersionText[] = "V" TESSALINE_VERSION " (Win64)";
#else
const char kVersionText[] = "V" TESSALINE_VERSION " (Linux)";
#endif
const char kBuildDateText[] = TESSALINE_BUILD_DATE;

void drawLogo(const DrawContext &c) {
  const LWXPDrawFuncs *d = c.draw;
  if (!d) return;
  d->drawRGBBox(c.area, 255, 255, 255, 0, 0, c.width, c.height);
  const int left = (c.width - kLogoWidth) / 2;
  const int top = (c.height - kLogoHeight) / 2;
  for (int row = 0; row < kLogoHeight; ++row) {
    // Rows are stored bottom-up: row 0 lands at top + kLogoHeight and the last row at top + 1.
    const int y = top + kLogoHeight - row;
    for (int column = 0; column < kLogoWidth; ++column) {
      const unsigned char *bgr = kLogoPixels[row][column];
      d->drawRGBPixel(c.area, bgr[2], bgr[1], bgr[0], left + column, y);
    }
  }
  // Keeps a 4-pixel margin from the right edge. The date sits one text height plus 8 pixels down,
  // below the version.
  const int versionX = c.width - d->textWidth(c.area, kVersionText) - 4;
  d->drawText(c.area, kVersionText, LWXP_TEXT_COLOR, versionX, 4);
  const int dateX = c.width - d->textWidth(c.area, kBuildDateText) - 4;
  const int dateY = d->textHeight(c.area, kBuildDateText) + 8;
  d->drawText(c.area, kBuildDateText, LWXP_TEXT_COLOR, dateX, dateY);
}

}  // namespace plexa

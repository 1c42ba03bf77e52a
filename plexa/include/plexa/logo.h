#ifndef PLEXA_LOGO_H
#define PLEXA_LOGO_H

// The logo picture and the thumbnail painter of every panel.

#include "plexa/xpanel.h"

namespace plexa {

constexpr int kLogoWidth = 132;
constexpr int kLogoHeight = 78;

// Blue, green, red per pixel; the first stored row is the bottom line.
extern const unsigned char kLogoPixels[kLogoHeight][kLogoWidth][3];

// The module's version and the platform it was built for ("V1.0.0 (Win64)"),
// and the day of the sources it was built from ("Feb 6 2026"): both come
// from the build (VERSION and the commit), so the logo never tells another
// version than the About panel and the file's properties.
extern const char kVersionText[];
extern const char kBuildDateText[];

// Paints the logo thumbnail of every panel: white ground, the picture centred
// (clipped by the host when the area is smaller), the version and build date
// at the top right.
void drawLogo(const DrawContext &context);

}  // namespace plexa

#endif

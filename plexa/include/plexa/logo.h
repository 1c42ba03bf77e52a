#ifndef PLEXA_LOGO_H
#define PLEXA_LOGO_H

// The logo picture and the thumbnail painter of every panel.

#include "plexa/xpanel.h"

namespace plexa {

constexpr int kLogoWidth = 132;
constexpr int kLogoHeight = 78;

// Blue, green, red per pixel; the first stored row is the bottom line.
extern const unsigned char kLogoPixels[kLogoHeight][kLogoWidth][3];

constexpr const char *kVersionText = "V1.1a (Win64)";
constexpr const char *kBuildDateText = "Feb 26 2010";

// Paints the logo thumbnail of every panel: white ground, the picture centred
// (clipped by the host when the area is smaller), the version and build date
// at the top right.
void drawLogo(const DrawContext &context);

}  // namespace plexa

#endif

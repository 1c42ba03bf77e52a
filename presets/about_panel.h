#ifndef TESSALINE_PRESETS_ABOUT_PANEL_H
#define TESSALINE_PRESETS_ABOUT_PANEL_H

// The About panel.

#include <lwsdk/xpanel.h>

#include "plexa/panel.h"

namespace tessaline {

constexpr const char *kAboutTitle = "About tessaline";

// The small blocking panel behind every "About..." button: the logo above a
// few lines of credits.
class AboutPanel : public plexa::LWPanel {
 public:
  // `image` is blue, green, red per pixel, bottom row first; null shows the
  // text alone.
  AboutPanel(const char *title, const char *const *lines, const unsigned char *image, int width,
             int height);

  // Returns when the user closes the panel.
  void show();

 private:
  static void drawCanvas(LWControlID canvas, void *userData, int mode);
  void draw(LWControlID canvas) const;

  const unsigned char *image_;
  int width_;
  int height_;
  LWControlID canvas_ = nullptr;
};

// The credit lines, ended by null.
extern const char *const kAboutLines[];

// Builds, shows and destroys one About panel.
void showAbout();

// The "About..." button of every panel.
void showAboutButton(LWXPanelID panel, int controlId);

}  // namespace tessaline

#endif

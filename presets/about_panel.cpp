/*
 * Shows the module's credits in a blocking panel: a canvas for the logo above a text control of
 * null-ended lines. The constructor lays out the controls and hooks drawCanvas to the canvas,
 * which paints the stored image pixel by pixel. showAbout builds one panel on the stack, opens it,
 * and destroys it once it closes.
 */
#include "presets/about_panel.h"

#include "plexa/barrier.h"
#include "plexa/logo.h"

#include <tessaline_version.h>

namespace tessaline {

const char *const kAboutLines[] = {
    "tessaline " TESSALINE_VERSION " - one shading override for every surface of a scene",
    "Design and programming: the tessaline developers",
    "Selection, lighting and surface-data nodes for the global graph",
    "Built with the plexa plug-in framework",
    " ",
    "We thank our beta testers for their patience and commitment!",
    "Thank you for using tessaline.",
    nullptr,
};

AboutPanel::AboutPanel(const char *title, const char *const *lines, const unsigned char *image,
                       int width, int height)
    : LWPanel(title), image_(image), width_(width), height_(height) {
  auto *funcs = globalPtr();
  // Without a created base panel no control is added, and show does nothing.
  if (!created_ || !funcs) return;
  if (image_) {
    LWPanControlDesc area{};
    area.width = width_;
    area.height = height_;
    canvas_ = funcs->addControl(id_, "CanvasControl", &area, "");
  }
  LWPanControlDesc text{};
  text.text = lines;
  funcs->addControl(id_, "TextControl", &text, "");
  if (!canvas_) return;
  // The panel width is read before and after the canvas is widened to it, and the canvas moves
  // right by half the growth. For example, 300 then 320 puts it at x 10 + 6 = 16.
  const int firstWidth = funcs->get(id_, PAN_W);
  funcs->ctlSet(canvas_, CTL_W, firstWidth);
  const int secondWidth = funcs->get(id_, PAN_W);
  funcs->ctlSet(canvas_, CTL_X, (secondWidth - firstWidth) / 2 + 6);
  // The panel object is the canvas's user data, so it must outlive the open panel; the blocking
  // open in showAbout ensures this.
  funcs->ctlSetUserData(canvas_, this);
  funcs->ctlSetDraw(canvas_, &drawCanvas);
}

void AboutPanel::show() {
  if (auto *funcs = globalPtr(); funcs && created_) funcs->open(id_, PANF_BLOCKING);
}

void AboutPanel::drawCanvas(LWControlID canvas, void *userData, int) {
  plexa::guarded("An exception occured in AboutPanel::draw():", [&] {
    if (userData) static_cast<const AboutPanel *>(userData)->draw(canvas);
  });
}

void AboutPanel::draw(LWControlID canvas) const {
  auto *funcs = globalPtr();
  if (!funcs || !image_) return;
  const LWPanelDrawFuncs *d = funcs->drawFuncs;
  const int x = funcs->ctlGet(canvas, CTL_HOTX), y = funcs->ctlGet(canvas, CTL_HOTY);
  const int w = funcs->ctlGet(canvas, CTL_HOTW), h = funcs->ctlGet(canvas, CTL_HOTH);
  d->drawRGBBox(id_, 255, 255, 255, x, y, w, h);
  const int left = x + (w - width_) / 2, top = y + (h - height_) / 2;
  for (int r = 0; r < height_; ++r) {
    // Rows are stored bottom first, so screen row r reads stored row height_-1-r. Each pixel is
    // three bytes, blue, green, red, and is swapped to red, green, blue for drawing.
    const unsigned char *row = image_ + static_cast<long>(height_ - 1 - r) * width_ * 3;
    for (int c = 0; c < width_; ++c) {
      const unsigned char *bgr = row + c * 3;
      d->drawRGBPixel(id_, bgr[2], bgr[1], bgr[0], left + c, top + r);
    }
  }
}

void showAbout() {
  AboutPanel panel(kAboutTitle, kAboutLines, &plexa::kLogoPixels[0][0][0], plexa::kLogoWidth,
                   plexa::kLogoHeight);
  panel.show();
}

void showAboutButton(LWXPanelID, int) {
  plexa::guarded("An exception occured in AboutPanel::show():", [] { showAbout(); });
}

}  // namespace tessaline

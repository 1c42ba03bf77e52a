// A small RGB image that panels draw into, so that a test can look at the
// pixels a module drew.
#ifndef HOST_PANELS_IMAGE_H
#define HOST_PANELS_IMAGE_H

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace host::panels {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  friend bool operator!=(Rgb a, Rgb b) { return !(a == b); }
};

// "(r, g, b)".
std::ostream &operator<<(std::ostream &out, Rgb colour);

// Colour components as a module passes them (any int), clamped to 0..255.
Rgb clampedRgb(int r, int g, int b);

// An axis-aligned rectangle; empty when w or h is not positive.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  // The part of this rectangle inside `other`.
  Rect clippedTo(const Rect &other) const;
  friend bool operator==(const Rect &a, const Rect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  }
};

std::ostream &operator<<(std::ostream &out, const Rect &rect);

// Rows top to bottom, pixels left to right. Writes outside the image are
// dropped: modules draw partly outside their areas and the host clips.
class Image {
 public:
  Image() = default;
  // Negative sizes count as 0.
  Image(int width, int height, Rgb fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }

  // The pixel at (x, y); throws std::out_of_range outside the image.
  Rgb at(int x, int y) const;
  void set(int x, int y, Rgb colour);
  // Fills `area`, clipped to the image.
  void fill(const Rect &area, Rgb colour);
  // Pixels inside `area` that have `colour`.
  int count(const Rect &area, Rgb colour) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

}  // namespace host::panels

#endif

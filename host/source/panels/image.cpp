/*
 * Holds RGB colours, rectangles and an in-memory image whose pixels are stored row by row. fill
 * and count first clip the requested area to bounds() with Rect::clippedTo, so they touch only
 * pixels inside the image. Reading a pixel outside the image throws, while writing one outside it
 * is ignored.
 */
#include "host/panels/image.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

namespace host::panels {
namespace {

std::uint8_t clampedComponent(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

std::ostream &operator<<(std::ostream &out, Rgb colour) {
  return out << '(' << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ')';
}

Rgb clampedRgb(int r, int g, int b) {
  return {clampedComponent(r), clampedComponent(g), clampedComponent(b)};
}

Rect Rect::clippedTo(const Rect &other) const {
  int left = std::max(x, other.x);
  int top = std::max(y, other.y);
  // 64-bit sums: a module may pass sizes near INT_MAX.
  long long right = std::min<long long>(0LL + x + w, 0LL + other.x + other.w);
  long long bottom = std::min<long long>(0LL + y + h, 0LL + other.y + other.h);
  // An empty overlap keeps the clipped origin but has no size: 10x10+0+0 clipped to 10x10+20+0
  // gives left 20 and right 10, so 0x0+20+0.
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

std::ostream &operator<<(std::ostream &out, const Rect &rect) {
  return out << rect.w << 'x' << rect.h << '+' << rect.x << '+' << rect.y;
}

Image::Image(int width, int height, Rgb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // Negative sizes have already become 0 here, so the pixel count is never negative.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

Rgb Image::at(int x, int y) const {
  if (!bounds().contains(x, y)) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the image");
  }
  // Rows are stored one after another: (2, 1) in a 4-wide image is index 1 * 4 + 2 = 6.
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Image::set(int x, int y, Rgb colour) {
  // Writes outside the image do nothing, unlike at(), which throws.
  if (bounds().contains(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void Image::fill(const Rect &area, Rgb colour) {
  Rect clipped = area.clippedTo(bounds());
  for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
    // The clipped rectangle lies inside the image, so each row's run of clipped.w pixels stays
    // within pixels_.
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + clipped.x, clipped.w,
                colour);
  }
}

int Image::count(const Rect &area, Rgb colour) const {
  Rect clipped = area.clippedTo(bounds());
  int found = 0;
  for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
    // Clipping keeps every at() call in range, so this loop cannot throw.
    for (int x = clipped.x; x < clipped.x + clipped.w; ++x) found += at(x, y) == colour;
  }
  return found;
}

}  // namespace host::panels

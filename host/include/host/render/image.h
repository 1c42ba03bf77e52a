// The renderer's output: a rectangle of linear RGB pixels.
#ifndef HOST_RENDER_IMAGE_H
#define HOST_RENDER_IMAGE_H

#include <cstddef>
#include <vector>

#include "host/render/colour.h"

namespace host::render {

// Rows top to bottom, pixels left to right; (0, 0) is the top-left pixel.
// Render threads write disjoint pixels of one image at once, which is safe
// because each pixel is its own object and the image never reallocates
// after construction.
class Image {
 public:
  Image() = default;
  // Throws std::invalid_argument for a negative size or one past
  // kMaxDimension on either side.
  Image(int width, int height, Colour fill = {});

  // Longest side an image may have: larger requests are mistakes, not
  // renders (and would overflow 32-bit pixel counts in file formats).
  static constexpr int kMaxDimension = 1 << 15;

  // Throws what the constructor throws for a size it refuses, without
  // allocating the pixels.
  static void checkSize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Unchecked: (x, y) must lie inside the image.
  const Colour &at(int x, int y) const { return pixels_[index(x, y)]; }
  Colour &at(int x, int y) { return pixels_[index(x, y)]; }

  // Every pixel, row by row.
  const std::vector<Colour> &pixels() const { return pixels_; }

  // The image as 8-bit RGB triples (toDisplayByte), row by row without
  // padding.
  std::vector<unsigned char> displayBytes() const;

 private:
  std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + x; }

  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

}  // namespace host::render

#endif

/*
 * Stores a width-by-height grid of linear colours and converts it to 8-bit display bytes.
 */
#include "host/render/image.h"

#include <stdexcept>
#include <string>

namespace host::render {

void Image::checkSize(int width, int height) {
  // Zero width or height is allowed; only negative sizes or sizes above kMaxDimension throw.
  if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension) {
    throw std::invalid_argument("image size " + std::to_string(width) + "x" +
                                std::to_string(height) + " out of range");
  }
}

Image::Image(int width, int height, Colour fill) : width_(width), height_(height) {
  checkSize(width, height);
  // The pixel count is multiplied in size_t, not in int.
  pixels_.assign(std::size_t(width) * std::size_t(height), fill);
}

std::vector<unsigned char> Image::displayBytes() const {
  std::vector<unsigned char> bytes;
  bytes.reserve(pixels_.size() * 3);
  // Each pixel gives three bytes, red, green, blue, in pixels_ order.
  for (const Colour &c : pixels_) {
    bytes.push_back(toDisplayByte(c.r));
    bytes.push_back(toDisplayByte(c.g));
    bytes.push_back(toDisplayByte(c.b));
  }
  return bytes;
}

}  // namespace host::render

/*
 * Converts between linear colour and 8-bit display values with the sRGB transfer curve. Linear
 * values are clamped to [0, 1], encoded and rounded, so 0.5 becomes 188; decoding divides a byte
 * by 255 and undoes the curve.
 */
#include "host/render/colour.h"

#include <cmath>

namespace host::render {

std::uint8_t toDisplayByte(float linear) {
  // `!(x > 0)` also catches NaN.
  const float x = !(linear > 0.0f) ? 0.0f : linear < 1.0f ? linear : 1.0f;
  const float encoded = x <= 0.0031308f ? 12.92f * x : 1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f;
  return std::uint8_t(std::lround(encoded * 255.0f));
}

float fromDisplayByte(std::uint8_t value) {
  const float encoded = value / 255.0f;
  return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

}  // namespace host::render

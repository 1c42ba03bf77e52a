// Linear RGB colour, and its transfer to the 8-bit values an image file
// holds.
#ifndef HOST_RENDER_COLOUR_H
#define HOST_RENDER_COLOUR_H

#include <cstdint>

namespace host::render {

// Linear light: 1.0 is the white a surface of colour 1 lit by a 100 % light
// head-on reflects. Values above 1 are kept until the image is written.
struct Colour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;

  friend bool operator==(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  friend bool operator!=(Colour a, Colour b) { return !(a == b); }
};

inline Colour operator+(Colour a, Colour b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Colour operator*(Colour a, Colour b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Colour operator*(Colour a, float s) {
  return {a.r * s, a.g * s, a.b * s};
}
inline Colour &operator+=(Colour &a, Colour b) {
  return a = a + b;
}

// The display value of a linear component: clamped to 0..1 (NaN counts as
// 0), then the sRGB transfer (12.92 x below 0.0031308, else
// 1.055 x^(1/2.4) - 0.055), then rounded to 0..255. Monitors expect
// sRGB-encoded bytes, and a PNG without colour chunks is read as sRGB.
std::uint8_t toDisplayByte(float linear);

// The inverse of toDisplayByte on its 256 values: the linear component a
// byte shows.
float fromDisplayByte(std::uint8_t value);

}  // namespace host::render

#endif

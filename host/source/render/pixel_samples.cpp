#include "host/render/pixel_samples.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace host::render {
namespace {

// The plastic number: the two-dimensional golden ratio.
constexpr double kPlastic = 1.32471795724474602596;

double fraction(double x) {
  return x - std::floor(x);
}

// A well-mixed 32-bit hash (xor-shift-multiply), so nearby pixels get
// unrelated shifts.
std::uint32_t mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

float unit(std::uint32_t bits) {
  return float(bits >> 8) * (1.0f / 16777216.0f);  // 24 bits: exact in a float, below 1
}

// Keeps a sum of two values below 1 inside [0, 1) without the rounding of
// fmod pushing it to 1.
float wrap(float x) {
  const float w = x >= 1.0f ? x - 1.0f : x;
  return w < 1.0f ? w : 0.0f;
}

}  // namespace

PixelSamples::PixelSamples(int count) : count_(count) {
  if (count < 1 || count > kMaxCount) {
    throw std::invalid_argument("samples per pixel must be from 1 to " + std::to_string(kMaxCount));
  }
  base_.reserve(count);
  for (int i = 0; i < count; ++i) {
    base_.emplace_back(float(fraction(0.5 + i / kPlastic)),
                       float(fraction(0.5 + i / (kPlastic * kPlastic))));
  }
}

std::pair<float, float> PixelSamples::offset(int x, int y, int index) const {
  if (count_ == 1) return {0.5f, 0.5f};
  const std::uint32_t h = mix(std::uint32_t(x) * 0x9e3779b1u ^ mix(std::uint32_t(y)));
  const auto [bx, by] = base_[index];
  return {wrap(bx + unit(h)), wrap(by + unit(mix(h)))};
}

}  // namespace host::render

// Deterministic jitter for the rays shading scatters (blurred reflections,
// soft shadows): numbers drawn from a hash of where the ray starts and where
// it goes, never from a generator's state, so that a sample gets the same
// rays on any thread, in any order, on every run.
#ifndef HOST_SOURCE_SHADING_JITTER_H
#define HOST_SOURCE_SHADING_JITTER_H

#include <cstdint>
#include <cstring>

#include "host/scene/vec.h"

namespace host::shading::jitter {

// SplitMix64's finaliser: every input bit reaches every output bit.
inline std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

inline std::uint64_t bitsOf(double value) {
  if (value == 0.0) value = 0.0;  // -0 and +0 alike
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::uint64_t seed(const scene::Vec3 &a, const scene::Vec3 &b = {0, 0, 0}) {
  std::uint64_t h = 0x2545f4914f6cdd1dull;
  for (int i = 0; i < 3; ++i) h = mix(h ^ bitsOf(a[i]));
  for (int i = 0; i < 3; ++i) h = mix(h ^ bitsOf(b[i]));
  return h;
}

// The `index`-th number in [0, 1) of a seed's stream.
inline double unit(std::uint64_t seed, std::uint64_t index) {
  return double(mix(seed + 0x632be59bd9b4e019ull * (index + 1)) >> 11) * 0x1.0p-53;
}

}  // namespace host::shading::jitter

#endif

// What a render will need in memory, reckoned from the scene before any of
// it is built, so that a render too large for the machine is refused with a
// reason instead of failing part way in the allocator.
#ifndef HOST_RENDER_MEMORY_BUDGET_H
#define HOST_RENDER_MEMORY_BUDGET_H

#include <cstdint>
#include <string>

#include "host/scene/scene.h"

namespace host::render {

// Bytes a render may use unless the user allows more.
inline constexpr std::uint64_t kDefaultMemoryBudget = std::uint64_t(4) << 30;

// Bytes per unit, at the peak (while the tree over the triangles is built,
// and while a finished frame is encoded).
inline constexpr std::uint64_t kBytesPerTriangle = 256;
inline constexpr std::uint64_t kBytesPerVertex = 32;
inline constexpr std::uint64_t kBytesPerPixel = 24;

struct RenderNeeds {
  std::uint64_t objectItems = 0;
  std::uint64_t triangles = 0;  // after instancing: every item counts its file's
  std::uint64_t vertices = 0;
  std::uint64_t pixels = 0;  // of one picture
  // The frame and every node picture made with it are held at once.
  std::uint64_t pictures = 1;
  // Bytes a pixel of each picture costs its user beyond the render (a
  // report keeps each as a PNG and as text in its page).
  std::uint64_t keptBytesPerPixel = 0;

  std::uint64_t geometryBytes() const;
  std::uint64_t imageBytes() const;
  std::uint64_t bytes() const { return geometryBytes() + imageBytes(); }
};

// Counts what buildRenderScene and one frame of `width` x `height` would
// allocate; each object file is counted once however many items load it.
RenderNeeds estimateRenderNeeds(const scene::Scene &scene, int width, int height);

// Throws std::runtime_error with one line naming the larger part (the
// triangles or the pictures), what the whole needs and the budget, when
// needs.bytes() exceeds `budget`.
void checkMemoryBudget(const RenderNeeds &needs, std::uint64_t budget);

// "4 GiB", "512 MiB", "1.5 GiB", "800 bytes".
std::string formatBytes(std::uint64_t bytes);

// "4G", "4096M", "512m", "2T" or plain bytes "100000"; throws
// std::invalid_argument for anything else or for 0.
std::uint64_t parseBytes(const std::string &text);

}  // namespace host::render

#endif

/*
 * Estimates the memory a render will need and refuses a render over a byte budget; it also parses
 * and prints byte sizes. estimateRenderNeeds counts pixels, object items, triangles and vertices
 * from the scene. RenderNeeds prices them with per-triangle, per-vertex and per-pixel constants,
 * and its sums and products stop at the largest uint64 instead of wrapping. checkMemoryBudget
 * names the larger of the geometry and image costs in its error.
 */
#include "host/render/memory_budget.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace host::render {
namespace {

std::uint64_t saturatingMultiply(std::uint64_t a, std::uint64_t b) {
  // The a != 0 test keeps the division defined, and a product that would pass the maximum returns
  // the maximum.
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return a * b;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a
             ? std::numeric_limits<std::uint64_t>::max()
             : a + b;
}

// Polygons become fans, as buildGeometry makes them: n - 2 triangles for n
// corners; points and lines none.
std::uint64_t trianglesOf(const scene::Mesh &mesh) {
  std::uint64_t triangles = 0;
  for (const scene::Polygon &polygon : mesh.polygons) {
    // Example: a five-corner polygon adds 3, and polygons with fewer than three corners add
    // nothing.
    if (polygon.vertices.size() >= 3) triangles += polygon.vertices.size() - 2;
  }
  return triangles;
}

}  // namespace

std::uint64_t RenderNeeds::geometryBytes() const {
  return saturatingAdd(saturatingMultiply(triangles, kBytesPerTriangle),
                       saturatingMultiply(vertices, kBytesPerVertex));
}

std::uint64_t RenderNeeds::imageBytes() const {
  return saturatingMultiply(saturatingMultiply(pixels, pictures),
                            saturatingAdd(kBytesPerPixel, keptBytesPerPixel));
}

RenderNeeds estimateRenderNeeds(const scene::Scene &scene, int width, int height) {
  RenderNeeds needs;
  needs.pixels = std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0));
  // One count per file, however many items load it.
  std::unordered_map<const scene::ObjectFile *, std::uint64_t> triangles;
  for (const scene::Item *item : scene.objectItems()) {
    const scene::ObjectFile *file = scene.objectFile(item->objectFile);
    // Items whose object file isn't found add nothing to the estimate.
    if (!file) continue;
    auto found = triangles.find(file);
    // Each file is counted once and cached, but its count is added per item: two items loading a
    // 1000-triangle file add 2000.
    if (found == triangles.end()) found = triangles.emplace(file, trianglesOf(file->mesh)).first;
    ++needs.objectItems;
    needs.triangles = saturatingAdd(needs.triangles, found->second);
    // Vertices are the file's points, also added once per item.
    needs.vertices = saturatingAdd(needs.vertices, file->mesh.points.size());
  }
  return needs;
}

void checkMemoryBudget(const RenderNeeds &needs, std::uint64_t budget) {
  if (needs.bytes() <= budget) return;
  std::string part;
  // On a tie the geometry is named.
  if (needs.geometryBytes() >= needs.imageBytes()) {
    part = std::to_string(needs.triangles) + " triangles (" + std::to_string(needs.objectItems) +
           " object item" + (needs.objectItems == 1 ? "" : "s") + ") take " +
           formatBytes(needs.geometryBytes());
  } else {
    part = needs.pictures == 1 ? "the image of " + std::to_string(needs.pixels) + " pixels takes "
                               : std::to_string(needs.pictures) + " pictures of " +
                                     std::to_string(needs.pixels) + " pixels take ";
    part += formatBytes(needs.imageBytes());
  }
  throw std::runtime_error("the render needs about " + formatBytes(needs.bytes()) +
                           ", over the memory budget of " + formatBytes(budget) + ": " + part +
                           " (--memory-budget raises the budget)");
}

std::string formatBytes(std::uint64_t bytes) {
  static const char *const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  // Example: 1023 prints as "1023 bytes", 1536 as "1.5 KiB" and 1048576 as "1 MiB".
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  double value = double(bytes) / 1024.0;
  int unit = 0;
  // EiB is the last unit, whatever the size.
  while (value >= 1024.0 && unit < 5) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  if (value == double(std::uint64_t(value))) {
    std::snprintf(text, sizeof text, "%.0f %s", value, kUnits[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  }
  return text;
}

std::uint64_t parseBytes(const std::string &text) {
  std::size_t used = 0;
  std::uint64_t number = 0;
  try {
    // A leading digit is required because stoull would itself skip spaces and accept a sign; its
    // own failures, overflow included, become the same message.
    if (text.empty() || text[0] < '0' || text[0] > '9') throw std::invalid_argument(text);
    number = std::stoull(text, &used);
  } catch (const std::exception &) {
    throw std::invalid_argument("\"" + text + "\" is not a size, e.g. 4G or 512M");
  }
  const std::string unit = text.substr(used);
  int shift = 0;
  // Units are single letters in either case and count in powers of 1024: 4G is 4 << 30 =
  // 4294967296 bytes, and 4GB is rejected.
  if (unit.empty()) {
    shift = 0;
  } else if (unit == "K" || unit == "k") {
    shift = 10;
  } else if (unit == "M" || unit == "m") {
    shift = 20;
  } else if (unit == "G" || unit == "g") {
    shift = 30;
  } else if (unit == "T" || unit == "t") {
    shift = 40;
  } else {
    throw std::invalid_argument("\"" + text + "\" is not a size, e.g. 4G or 512M");
  }
  if (number == 0) throw std::invalid_argument("\"" + text + "\": the size must be above 0");
  // This rejects sizes whose shift would lose high bits, such as 16777216T.
  if (number > (std::numeric_limits<std::uint64_t>::max() >> shift)) {
    throw std::invalid_argument("\"" + text + "\" is too large a size");
  }
  return number << shift;
}

}  // namespace host::render

/*
 * Measures how two renders of the same scene differ, surface by surface, and draws pictures of the
 * difference and of a selection mask. surfaceChanges casts one primary ray through each pixel
 * centre to find the surface seen there. It adds up that pixel's display levels before and after
 * under the surface's (item, surface) key, and returns the surfaces in the order they were first
 * seen. All comparisons use 0–255 display levels, so a change smaller than one level counts as
 * none.
 */
#include "host/view/render_comparison.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "host/render/colour.h"
#include "host/render/geometry.h"

namespace host::view {
namespace {

void checkSameSize(const render::Image &a, const render::Image &b) {
  if (a.width() != b.width() || a.height() != b.height()) {
    throw std::invalid_argument("two renders of different sizes cannot be compared");
  }
}

// Each channel is converted with render::toDisplayByte, the same levels the page reports.
std::array<int, 3> levels(const render::Colour &colour) {
  return {render::toDisplayByte(colour.r), render::toDisplayByte(colour.g),
          render::toDisplayByte(colour.b)};
}

render::Colour fromLevels(double r, double g, double b) {
  const auto byte = [](double v) {
    // Rounded, clamped to 0–255, then converted back. For example, 280.4 becomes 255 and -3
    // becomes 0.
    return render::fromDisplayByte(std::uint8_t(std::clamp(std::lround(v), 0L, 255L)));
  };
  return {byte(r), byte(g), byte(b)};
}

struct Totals {
  // The position the surface was first hit, starting at 1, since it is the map's size right after
  // insertion.
  std::size_t order = 0;
  // pixels counts every pixel seeing the surface; changed counts those differing by at least one
  // level in any channel.
  std::size_t pixels = 0, changed = 0;
  // The sum, over changed pixels, of the mean absolute level difference across the three channels.
  double changeSum = 0;
  std::array<double, 3> before{}, after{};
};

}  // namespace

std::vector<SurfaceChange> surfaceChanges(const scene::Scene &scene,
                                          const render::RenderScene &renderScene,
                                          const render::Image &before, const render::Image &after) {
  checkSameSize(before, after);
  const int width = after.width(), height = after.height();
  const render::Geometry &geometry = renderScene.geometry;
  std::map<std::pair<LWItemID, std::uint32_t>, Totals> totals;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rays go through pixel centres, so each pixel belongs to exactly one hit, or to none.
      const render::Ray ray =
          renderScene.camera.primaryRay(float(x) + 0.5f, float(y) + 0.5f, width, height);
      render::Hit hit;
      if (!renderScene.bvh.closestHit(ray, hit)) continue;
      const render::Triangle &triangle = geometry.triangle(hit.triangle);
      // Misses and triangles whose surface index has no surface are not counted, so every key has
      // a surface when read back below.
      if (!geometry.surface(triangle.surface)) continue;
      auto [at, added] = totals.try_emplace({triangle.item, triangle.surface});
      Totals &surface = at->second;
      if (added) surface.order = totals.size();
      const std::array<int, 3> was = levels(before.at(x, y)), is = levels(after.at(x, y));
      ++surface.pixels;
      int difference = 0;
      for (int c = 0; c < 3; ++c) {
        difference += std::abs(is[c] - was[c]);
        surface.before[c] += was[c];
        surface.after[c] += is[c];
      }
      // For example, before (100,100,100) and after (103,100,97) give a difference of 6, so
      // changeSum grows by 2.
      if (difference > 0) {
        ++surface.changed;
        surface.changeSum += difference / 3.0;
      }
    }
  }
  std::vector<std::pair<std::size_t, SurfaceChange>> ordered;
  for (const auto &[key, surface] : totals) {
    SurfaceChange change;
    const scene::Item *item = scene.item(key.first);
    // An item the scene no longer finds gets an empty object name.
    change.object = item ? item->name : std::string();
    change.surface = geometry.surface(key.second)->name;
    change.pixels = surface.pixels;
    change.changed = surface.changed;
    // Zero when no pixel changed, so there is no division by zero.
    change.meanLevels = surface.changed ? surface.changeSum / double(surface.changed) : 0.0;
    for (int c = 0; c < 3; ++c) {
      // The mean colour over every pixel of the surface, changed or not. pixels is at least 1 for
      // any key.
      change.before[c] = int(std::lround(surface.before[c] / double(surface.pixels)));
      change.after[c] = int(std::lround(surface.after[c] / double(surface.pixels)));
    }
    ordered.emplace_back(surface.order, std::move(change));
  }
  // The map orders by key, so this sort restores first-seen order.
  std::sort(ordered.begin(), ordered.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<SurfaceChange> changes;
  changes.reserve(ordered.size());
  for (auto &entry : ordered) changes.push_back(std::move(entry.second));
  return changes;
}

render::Image differencePicture(const render::Image &before, const render::Image &after,
                                double gain) {
  checkSameSize(before, after);
  render::Image picture(after.width(), after.height());
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      const std::array<int, 3> was = levels(before.at(x, y)), is = levels(after.at(x, y));
      // For example, with a gain of 4, a level difference of 10 becomes 40 and one of 70 clamps to
      // 255.
      picture.at(x, y) =
          fromLevels(std::abs(is[0] - was[0]) * gain, std::abs(is[1] - was[1]) * gain,
                     std::abs(is[2] - was[2]) * gain);
    }
  }
  return picture;
}

render::Image maskOver(const render::Image &picture, const render::Image &mask) {
  checkSameSize(picture, mask);
  render::Image over(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const std::array<int, 3> is = levels(picture.at(x, y));
      // Only the mask's green channel decides, and it must be above one half.
      const bool selected = mask.at(x, y).g > 0.5f;
      // The rest a quarter as bright, pulled towards a dark blue, so the
      // selected part stands out lit and the scene still reads around it.
      over.at(x, y) = selected
                          ? picture.at(x, y)
                          : fromLevels(is[0] * 0.25 + 10, is[1] * 0.25 + 20, is[2] * 0.25 + 60);
    }
  }
  return over;
}

}  // namespace host::view

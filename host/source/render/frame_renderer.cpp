/*
 * Renders frames by splitting the image into tiles once, at construction, and handing them to a
 * TilePool, which calls renderTile through a work function with a thread index. renderSequence
 * brackets a run of frames with beforeRender/afterRender, and renderFrame brackets each frame with
 * beforeFrame/afterFrame. thenAlways keeps each closing hook running even when rendering throws.
 * Per pixel, offset samples become camera rays, hooks shade the hits and misses take the
 * background colour.
 */
#include "host/render/frame_renderer.h"

#include <stdexcept>

namespace host::render {
namespace {

// Runs `body`, then `after`, also when `body` throws; the body's exception
// wins over one from `after`.
template <typename Body, typename After>
void thenAlways(Body &&body, After &&after) {
  try {
    body();
  } catch (...) {
    try {
      after();
    } catch (...) {
    }
    throw;
  }
  // On the normal path an exception from `after` does reach the caller.
  after();
}

FrameSettings checked(FrameSettings settings) {
  Image::checkSize(settings.width, settings.height);
  if (settings.tileSize < 1) throw std::invalid_argument("the tile size must be at least 1");
  return settings;
}

}  // namespace

FrameRenderer::FrameRenderer(const RenderScene &scene, TilePool &pool, FrameSettings settings)
    : scene_(scene),
      pool_(pool),
      settings_(checked(settings)),
      samples_(settings.samplesPerPixel),
      tiles_(splitIntoTiles(settings.width, settings.height, settings.tileSize)) {}

Image FrameRenderer::renderFrame(int frame, double time, FrameHooks &hooks,
                                 const TileProgress &progress) const {
  const FrameInfo info{frame,          time, settings_.width, settings_.height, samples_.count(),
                       pool_.threads()};
  Image image(settings_.width, settings_.height, settings_.background);
  hooks.beforeFrame(info);
  thenAlways(
      [&] {
        const TileWork work = [&](const Tile &tile, int thread) {
          renderTile(tile, thread, hooks, image);
        };
        pool_.run(tiles_, work, progress);
      },
      [&] { hooks.afterFrame(info); });
  return image;
}

void FrameRenderer::renderSequence(const std::vector<int> &frames, double framesPerSecond,
                                   FrameHooks &hooks,
                                   const std::function<void(int, const Image &)> &deliver,
                                   const TileProgress &progress) const {
  // The negated test also rejects NaN, and it throws before any hook runs.
  if (!(framesPerSecond > 0.0)) throw std::invalid_argument("frames per second must be above 0");
  hooks.beforeRender();
  thenAlways(
      [&] {
        for (int frame : frames) {
          // The frame number over the rate is the frame's time in seconds; for example, frame 48
          // at 24 fps is 2.0.
          const Image image = renderFrame(frame, frame / framesPerSecond, hooks, progress);
          // An empty deliver function is allowed: the frames are still rendered, then dropped.
          if (deliver) deliver(frame, image);
        }
      },
      [&] { hooks.afterRender(); });
}

// The renderer's innermost loop: nothing here allocates or locks.
void FrameRenderer::renderTile(const Tile &tile, int thread, FrameHooks &hooks,
                               Image &image) const {
  const int n = samples_.count();
  const float weight = 1.0f / float(n);
  for (int y = tile.y0; y < tile.y1; ++y) {
    for (int x = tile.x0; x < tile.x1; ++x) {
      Colour sum;
      for (int s = 0; s < n; ++s) {
        const auto [dx, dy] = samples_.offset(x, y, s);
        const Ray ray = scene_.camera.primaryRay(float(x) + dx, float(y) + dy, settings_.width,
                                                 settings_.height);
        Hit hit;
        sum +=
            scene_.bvh.closestHit(ray, hit) ? hooks.shade(hit, ray, thread) : settings_.background;
      }
      // A single sample keeps its colour as is; otherwise the sum is averaged with the precomputed
      // 1/n.
      image.at(x, y) = n == 1 ? sum : sum * weight;
    }
  }
}

}  // namespace host::render

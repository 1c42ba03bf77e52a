// Renders frames: primary rays through every pixel's samples, shaded by a
// FrameHooks object (frame_hooks.h), on a pool of threads over tiles.
#ifndef HOST_RENDER_FRAME_RENDERER_H
#define HOST_RENDER_FRAME_RENDERER_H

#include <functional>
#include <vector>

#include "host/render/colour.h"
#include "host/render/frame_hooks.h"
#include "host/render/image.h"
#include "host/render/pixel_samples.h"
#include "host/render/render_scene.h"
#include "host/render/tile_pool.h"

namespace host::render {

struct FrameSettings {
  int width = 640;
  int height = 480;
  // Samples per pixel (PixelSamples): 1 is one ray through the centre.
  int samplesPerPixel = 1;
  int tileSize = 32;
  Colour background;  // what a sample that meets nothing sees
};

// A pixel is the mean of its samples' colours. Every pixel is computed by
// one thread from its own samples alone, so the image is the same, bit for
// bit, for any number of threads and any tile order.
class FrameRenderer {
 public:
  // Keeps references to `scene` and `pool`, which must outlive it. Throws
  // std::invalid_argument for sizes Image refuses, samples PixelSamples
  // refuses, or a tile size below 1.
  FrameRenderer(const RenderScene &scene, TilePool &pool, FrameSettings settings);

  // One frame: hooks.beforeFrame, every sample, hooks.afterFrame (not the
  // render hooks). `progress` as in TilePool::run.
  Image renderFrame(int frame, double time, FrameHooks &hooks,
                    const TileProgress &progress = {}) const;

  // A render of several frames, in the order given: hooks.beforeRender, each
  // frame as renderFrame at time frame / framesPerSecond, handing its image
  // to `deliver` (on this thread, after hooks.afterFrame), then
  // hooks.afterRender. Throws std::invalid_argument for framesPerSecond not
  // above 0, before any hook is called.
  void renderSequence(const std::vector<int> &frames, double framesPerSecond, FrameHooks &hooks,
                      const std::function<void(int frame, const Image &image)> &deliver,
                      const TileProgress &progress = {}) const;

  const FrameSettings &settings() const { return settings_; }

 private:
  void renderTile(const Tile &tile, int thread, FrameHooks &hooks, Image &image) const;

  const RenderScene &scene_;
  TilePool &pool_;
  FrameSettings settings_;
  PixelSamples samples_;
  std::vector<Tile> tiles_;
};

}  // namespace host::render

#endif

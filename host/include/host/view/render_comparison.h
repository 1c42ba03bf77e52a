// Two renders of one frame compared as an artist compares them in a render
// viewer: what the override changes, measured on the pictures, surface by
// surface, and the pictures that show it (their difference, a mask laid
// over the render).
#ifndef HOST_VIEW_RENDER_COMPARISON_H
#define HOST_VIEW_RENDER_COMPARISON_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/render/image.h"
#include "host/render/render_scene.h"
#include "host/scene/scene.h"

namespace host::view {

// One surface of one object item as the two renders show it. Levels are
// the 8-bit display values the image files hold.
struct SurfaceChange {
  std::string object, surface;
  std::size_t pixels = 0;   // pixels whose centre sees it
  std::size_t changed = 0;  // of those, pixels that differ by a level or more in a channel
  // Over the changed pixels, the mean of |after - before| over the three
  // channels, in levels (0 to 255); 0 when none changed.
  double meanLevels = 0;
  // The mean colour of its pixels in each render, in levels.
  std::array<int, 3> before{}, after{};
};

// Which surface each pixel's centre sees, found with one camera ray as a
// render of one sample a pixel casts it, and the two renders compared there.
// `before` and `after` are renders of `renderScene`'s camera at the same
// size and samples. Surfaces no pixel sees are left out; the rest are in the
// order their first pixel is met, row by row. Throws std::invalid_argument
// when the sizes differ.
std::vector<SurfaceChange> surfaceChanges(const scene::Scene &scene,
                                          const render::RenderScene &renderScene,
                                          const render::Image &before, const render::Image &after);

// |after - before| per channel in levels, times `gain`, as a picture.
render::Image differencePicture(const render::Image &before, const render::Image &after,
                                double gain);

// `picture` where `mask` is white, and dimmed and tinted blue elsewhere: a
// selection laid over the render. The mask is read as the node pictures
// write masks (black or white). Same sizes.
render::Image maskOver(const render::Image &picture, const render::Image &mask);

}  // namespace host::view

#endif

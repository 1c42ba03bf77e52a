// Where in a pixel its samples lie.
#ifndef HOST_RENDER_PIXEL_SAMPLES_H
#define HOST_RENDER_PIXEL_SAMPLES_H

#include <utility>
#include <vector>

namespace host::render {

// A deterministic sequence of sample positions per pixel: the same pixel
// always gets the same positions, whichever thread renders it and in
// whatever order, so images do not depend on the thread count.
//
// One sample lies at the pixel's centre. More follow the R2 low-discrepancy
// sequence (golden-ratio steps in two dimensions), shifted per pixel by an
// integer hash of its coordinates so that neighbouring pixels do not repeat
// one pattern (which would show as aliasing).
class PixelSamples {
 public:
  // Most samples a pixel may take.
  static constexpr int kMaxCount = 4096;

  // Throws std::invalid_argument unless 1 <= count <= kMaxCount.
  explicit PixelSamples(int count);

  int count() const { return count_; }

  // The offset of sample `index` (0 <= index < count()) of pixel (x, y)
  // from the pixel's top-left corner, each coordinate in [0, 1).
  std::pair<float, float> offset(int x, int y, int index) const;

 private:
  int count_;
  std::vector<std::pair<float, float>> base_;  // the unshifted sequence
};

}  // namespace host::render

#endif

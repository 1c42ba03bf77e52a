#include "host/render/bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/render/intersect.h"

namespace host::render {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Centroid bins per axis: 16 find splits nearly as good as sorting does, at a
// fraction of the cost.
constexpr int kBins = 16;
constexpr std::uint32_t kMaxLeafSize = 8;
// Cost of visiting a node relative to one triangle test, in the heuristic.
constexpr float kNodeCost = 1.0f;

struct Box {
  Vec3 lower{kInfinity, kInfinity, kInfinity};
  Vec3 upper{-kInfinity, -kInfinity, -kInfinity};

  void grow(Vec3 p) {
    lower = min(lower, p);
    upper = max(upper, p);
  }
  void grow(const Box &b) {
    lower = min(lower, b.lower);
    upper = max(upper, b.upper);
  }
  float halfArea() const {
    const Vec3 d = upper - lower;
    return d.x < 0.0f ? 0.0f : d.x * d.y + d.y * d.z + d.z * d.x;
  }
  int widestAxis() const {
    const Vec3 d = upper - lower;
    return d.x >= d.y && d.x >= d.z ? 0 : d.y >= d.z ? 1 : 2;
  }
};

// Ceiling of log2(n), for n >= 1.
int levelsFor(std::uint32_t n) {
  int levels = 0;
  while ((std::uint32_t(1) << levels) < n && levels < 32) ++levels;
  return levels;
}

// A ray's inverse direction with, per axis, whether it is negative: the
// slab test then knows which face of a box the ray meets first.
struct SlabRay {
  Vec3 origin;
  Vec3 inverse;
  bool negative[3];

  explicit SlabRay(const PreparedRay &ray) : origin(ray.origin), inverse(ray.inverseDirection) {
    for (int axis = 0; axis < 3; ++axis) negative[axis] = inverse[axis] < 0.0f;
  }
};

// The distance at which the ray enters the box, if it does within
// (tMin, tMax). A ray parallel to an axis has an infinite inverse there, and
// one starting on a face of the box meets 0 x infinity = NaN: the
// comparisons are written so that NaN leaves the interval as it is, which
// keeps such a ray (it grazes the box). The far end is widened by a few ulps
// so that rounding never loses a box the ray merely touches (Ize, "Robust
// BVH Ray Traversal").
inline bool enterBox(Vec3 lower, Vec3 upper, const SlabRay &ray, float tMin, float tMax,
                     float &tEnter) {
  float tNear = tMin, tFar = tMax;
  for (int axis = 0; axis < 3; ++axis) {
    const float nearPlane = ray.negative[axis] ? upper[axis] : lower[axis];
    const float farPlane = ray.negative[axis] ? lower[axis] : upper[axis];
    const float t0 = (nearPlane - ray.origin[axis]) * ray.inverse[axis];
    const float t1 = (farPlane - ray.origin[axis]) * ray.inverse[axis] * 1.0000004f;
    if (t0 > tNear) tNear = t0;
    if (t1 < tFar) tFar = t1;
  }
  tEnter = tNear;
  return tNear <= tFar;
}

}  // namespace

// Builds top-down. A node's triangles are a contiguous range of `ids_`; a
// split partitions the range in place.
class Bvh::Builder {
 public:
  Builder(const Geometry &geometry, Bvh &bvh) : bvh_(bvh) {
    const std::uint32_t n = geometry.triangleCount();
    boxes_.resize(n);
    centroids_.resize(n);
    ids_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      for (Vec3 p : geometry.corners(i)) boxes_[i].grow(p);
      centroids_[i] = (boxes_[i].lower + boxes_[i].upper) * 0.5f;
      ids_[i] = i;
    }
    if (n == 0) return;
    bvh_.nodes_.reserve(2 * std::size_t(n));
    bvh_.nodes_.emplace_back();
    build(0, 0, n, 0);
    bvh_.corners_.reserve(n);
    for (std::uint32_t id : ids_) {
      const std::array<Vec3, 3> c = geometry.corners(id);
      bvh_.corners_.push_back({c[0], c[1], c[2]});
    }
    bvh_.triangleIds_ = std::move(ids_);
  }

 private:
  struct Split {
    int axis = -1;
    int bin = 0;  // triangles in bins below this go left
    float cost = kInfinity;
  };

  void build(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth) {
    bvh_.depth_ = std::max(bvh_.depth_, depth);
    Box bounds, centroidBounds;
    for (std::uint32_t i = begin; i < end; ++i) {
      bounds.grow(boxes_[ids_[i]]);
      centroidBounds.grow(centroids_[ids_[i]]);
    }
    bvh_.nodes_[node].lower = bounds.lower;
    bvh_.nodes_[node].upper = bounds.upper;
    const std::uint32_t count = end - begin;
    if (count == 1) return makeLeaf(node, begin, count);

    std::uint32_t middle = begin;
    // Past this depth the heuristic could run out of levels: halve instead,
    // which needs only log2(count) more.
    if (depth + levelsFor(count) >= kMaxDepth - 1) {
      middle = medianSplit(begin, end, centroidBounds.widestAxis());
    } else {
      const Split split = findSplit(begin, end, centroidBounds);
      const float leafCost = float(count);
      const float area = bounds.halfArea();
      const float splitCost = area > 0.0f ? kNodeCost + split.cost / area : kInfinity;
      if (split.axis < 0) {
        // Every centroid in one place: no plane separates them.
        if (count <= kMaxLeafSize) return makeLeaf(node, begin, count);
        middle = begin + count / 2;
      } else if (count <= kMaxLeafSize && leafCost <= splitCost) {
        return makeLeaf(node, begin, count);
      } else {
        middle = partition(begin, end, split, centroidBounds);
      }
    }
    const auto left = std::uint32_t(bvh_.nodes_.size());
    bvh_.nodes_.emplace_back();
    bvh_.nodes_.emplace_back();
    bvh_.nodes_[node].first = left;
    bvh_.nodes_[node].count = 0;
    build(left, begin, middle, depth + 1);
    build(left + 1, middle, end, depth + 1);
  }

  void makeLeaf(std::uint32_t node, std::uint32_t begin, std::uint32_t count) {
    bvh_.nodes_[node].first = begin;
    bvh_.nodes_[node].count = count;
  }

  // Clamped before it becomes an int: a triangle reaching infinity has a
  // centroid of NaN or infinity, which no int can hold. It goes to an end bin.
  int binOf(std::uint32_t id, int axis, float lower, float scale) const {
    const float at = (centroids_[id][axis] - lower) * scale;
    if (!(at > 0.0f)) return 0;
    if (at >= float(kBins - 1)) return kBins - 1;
    return int(at);
  }

  // The cheapest plane between bins by the surface area heuristic; its cost
  // is the children's (area x count) sum, not yet divided by the parent's
  // area. Only planes with triangles on both sides count.
  Split findSplit(std::uint32_t begin, std::uint32_t end, const Box &centroidBounds) const {
    Split best;
    for (int axis = 0; axis < 3; ++axis) {
      const float lower = centroidBounds.lower[axis];
      const float extent = centroidBounds.upper[axis] - lower;
      if (!(extent > 0.0f)) continue;
      const float scale = kBins / extent;
      Box bins[kBins];
      std::uint32_t counts[kBins] = {};
      for (std::uint32_t i = begin; i < end; ++i) {
        const int bin = binOf(ids_[i], axis, lower, scale);
        bins[bin].grow(boxes_[ids_[i]]);
        ++counts[bin];
      }
      float rightCost[kBins] = {};  // of bins [b, kBins)
      Box right;
      std::uint32_t rightCount = 0;
      for (int b = kBins - 1; b > 0; --b) {
        right.grow(bins[b]);
        rightCount += counts[b];
        rightCost[b] = rightCount ? right.halfArea() * float(rightCount) : kInfinity;
      }
      Box left;
      std::uint32_t leftCount = 0;
      for (int b = 1; b < kBins; ++b) {
        left.grow(bins[b - 1]);
        leftCount += counts[b - 1];
        if (leftCount == 0 || leftCount == end - begin) continue;
        const float cost = left.halfArea() * float(leftCount) + rightCost[b];
        if (cost < best.cost) best = {axis, b, cost};
      }
    }
    return best;
  }

  std::uint32_t partition(std::uint32_t begin, std::uint32_t end, const Split &split,
                          const Box &centroidBounds) {
    const float lower = centroidBounds.lower[split.axis];
    const float scale = kBins / (centroidBounds.upper[split.axis] - lower);
    const auto first = ids_.begin() + begin, last = ids_.begin() + end;
    const auto middle = std::partition(first, last, [&](std::uint32_t id) {
      return binOf(id, split.axis, lower, scale) < split.bin;
    });
    return std::uint32_t(middle - ids_.begin());
  }

  std::uint32_t medianSplit(std::uint32_t begin, std::uint32_t end, int axis) {
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(ids_.begin() + begin, ids_.begin() + middle, ids_.begin() + end,
                     [&](std::uint32_t a, std::uint32_t b) {
                       const float ca = centroids_[a][axis], cb = centroids_[b][axis];
                       return ca < cb || (ca == cb && a < b);
                     });
    return middle;
  }

  Bvh &bvh_;
  std::vector<Box> boxes_;
  std::vector<Vec3> centroids_;
  std::vector<std::uint32_t> ids_;
};

Bvh::Bvh(const Geometry &geometry) {
  Builder(geometry, *this);
}

Vec3 Bvh::lowerBound() const {
  return nodes_.empty() ? Vec3{kInfinity, kInfinity, kInfinity} : nodes_[0].lower;
}

Vec3 Bvh::upperBound() const {
  return nodes_.empty() ? Vec3{-kInfinity, -kInfinity, -kInfinity} : nodes_[0].upper;
}

bool Bvh::closestHit(const Ray &ray, Hit &hit) const {
  return traverse<false>(ray, &hit);
}

bool Bvh::anyHit(const Ray &ray) const {
  return traverse<true>(ray, nullptr);
}

template <bool kAnyHit>
bool Bvh::traverse(const Ray &ray, Hit *hit) const {
  if (nodes_.empty()) return false;
  const PreparedRay prepared(ray);
  const SlabRay slab(prepared);
  float tMax = ray.tMax;
  float tEnter = 0.0f;
  if (!enterBox(nodes_[0].lower, nodes_[0].upper, slab, ray.tMin, tMax, tEnter)) {
    return false;
  }
  // Every interior level pushes at most one node: the depth bounds the stack.
  struct Pending {
    std::uint32_t node;
    float tEnter;
  };
  Pending stack[kMaxDepth + 1];
  int top = 0;
  bool found = false;
  std::uint32_t index = 0;
  for (;;) {
    const Node &node = nodes_[index];
    if (node.count > 0) {
      for (std::uint32_t i = node.first, last = node.first + node.count; i < last; ++i) {
        const Corners &c = corners_[i];
        TriangleHit th;
        if (!intersectTriangle(prepared, c.p0, c.p1, c.p2, ray.tMin, tMax, th)) continue;
        if constexpr (kAnyHit) {
          return true;
        } else {
          tMax = th.t;
          *hit = Hit{th.t, th.b1, th.b2, triangleIds_[i]};
          found = true;
        }
      }
    } else {
      std::uint32_t near = node.first, far = node.first + 1;
      float tNear = 0.0f, tFar = 0.0f;
      const bool hitNear =
          enterBox(nodes_[near].lower, nodes_[near].upper, slab, ray.tMin, tMax, tNear);
      const bool hitFar =
          enterBox(nodes_[far].lower, nodes_[far].upper, slab, ray.tMin, tMax, tFar);
      if (hitNear && hitFar) {
        if (tFar < tNear) {
          std::swap(near, far);
          std::swap(tNear, tFar);
        }
        stack[top++] = {far, tFar};
        index = near;
        continue;
      }
      if (hitNear || hitFar) {
        index = hitNear ? near : far;
        continue;
      }
    }
    // Boxes pushed before a nearer hit was found may now lie beyond it.
    do {
      if (top == 0) return found;
      --top;
    } while (stack[top].tEnter > tMax);
    index = stack[top].node;
  }
}

}  // namespace host::render

// The ray caster's acceleration structure: a bounding-volume hierarchy over
// the triangles of a Geometry.
#ifndef HOST_RENDER_BVH_H
#define HOST_RENDER_BVH_H

#include <cstdint>
#include <vector>

#include "host/render/geometry.h"
#include "host/render/hit.h"
#include "host/render/ray.h"
#include "host/render/vec3.h"

namespace host::render {

// A binary tree of axis-aligned boxes, built with the surface area
// heuristic over binned centroids, kept as a flat array of 32-byte nodes
// whose two children sit side by side. Leaves hold copies of their
// triangles' corners, in leaf order, so a query never reaches back into the
// Geometry.
//
// Queries walk the tree with a fixed stack on the caller's stack: they
// allocate nothing and lock nothing, and any number of threads may query one
// tree at once. Results are deterministic: the same tree and ray give the
// same hit on every run and thread (among triangles at exactly the same
// distance, the one met first in the tree's fixed order wins).
class Bvh {
 public:
  // Depth the tree never exceeds, which bounds the traversal stack: the
  // build switches to median splits where the heuristic would go deeper.
  static constexpr int kMaxDepth = 60;

  // An empty tree: every query misses.
  Bvh() = default;
  // Builds over every triangle of `geometry` (which the tree does not keep).
  explicit Bvh(const Geometry &geometry);

  // The nearest triangle the ray meets within its [tMin, tMax] interval
  // (both ends open); `hit` is set and true returned, or `hit` left as it
  // was and false returned. `hit.triangle` indexes the Geometry.
  bool closestHit(const Ray &ray, Hit &hit) const;

  // True when the ray meets any triangle within its interval; stops at the
  // first one found. For shadow rays.
  bool anyHit(const Ray &ray) const;

  std::uint32_t triangleCount() const { return std::uint32_t(triangleIds_.size()); }
  std::uint32_t nodeCount() const { return std::uint32_t(nodes_.size()); }
  // Levels below the root of the deepest leaf (0 for a single leaf).
  int depth() const { return depth_; }
  // The box around every triangle; empty (lower > upper) for an empty tree.
  Vec3 lowerBound() const;
  Vec3 upperBound() const;

 private:
  // Interior nodes: `first` is the index of the left child, the right one
  // follows it, `count` is 0. Leaves: `count` triangles from `first` on.
  struct Node {
    Vec3 lower;
    std::uint32_t first = 0;
    Vec3 upper;
    std::uint32_t count = 0;
  };
  struct Corners {
    Vec3 p0, p1, p2;
  };
  class Builder;

  template <bool kAnyHit>
  bool traverse(const Ray &ray, Hit *hit) const;

  std::vector<Node> nodes_;
  std::vector<Corners> corners_;            // leaf order
  std::vector<std::uint32_t> triangleIds_;  // leaf order -> Geometry index
  int depth_ = 0;
};

}  // namespace host::render

#endif

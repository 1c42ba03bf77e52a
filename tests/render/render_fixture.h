// What the renderer's tests share: random triangle soups, a brute-force
// reference for ray queries, and a small lit scene.
#ifndef TESTS_RENDER_RENDER_FIXTURE_H
#define TESTS_RENDER_RENDER_FIXTURE_H

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include <host/render/geometry.h>
#include <host/render/intersect.h>
#include <host/scene/scene_file.h>

namespace host::render::testing {

// Uniform in [lo, hi); spelt out so that every standard library draws the
// same numbers from a seed.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  float uniform(float lo, float hi) { return lo + (hi - lo) * float(engine_() >> 8) / 16777216.0f; }
  Vec3 point(float lo, float hi) { return {uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)}; }
  Vec3 direction() {
    for (;;) {
      const Vec3 d = point(-1.0f, 1.0f);
      const float l = dot(d, d);
      if (l > 1e-4f && l <= 1.0f) return normalize(d);
    }
  }

 private:
  std::mt19937 engine_;
};

// Triangles of mixed sizes scattered through a cube of side 10 at the
// origin, each with its own three vertices.
inline Geometry randomTriangles(int count, std::uint32_t seed) {
  Random random(seed);
  Geometry geometry;
  const std::uint32_t surface = geometry.addSurface(nullptr);
  for (int i = 0; i < count; ++i) {
    const Vec3 centre = random.point(-5.0f, 5.0f);
    const float size = random.uniform(0.05f, i % 10 == 0 ? 4.0f : 0.6f);
    Triangle triangle;
    triangle.surface = surface;
    triangle.polygon = std::uint32_t(i);
    for (auto &v : triangle.vertices) {
      v = geometry.addVertex(centre + random.direction() * size);
    }
    geometry.addTriangle(triangle);
  }
  return geometry;
}

// Every triangle tested in turn: what the tree must agree with.
inline Hit bruteForceClosest(const Geometry &geometry, const Ray &ray) {
  const PreparedRay prepared(ray);
  Hit best;
  best.t = ray.tMax;
  for (std::uint32_t i = 0; i < geometry.triangleCount(); ++i) {
    const auto c = geometry.corners(i);
    TriangleHit th;
    if (intersectTriangle(prepared, c[0], c[1], c[2], ray.tMin, best.t, th)) {
      best = Hit{th.t, th.b1, th.b2, i};
    }
  }
  return best;
}

// A ball of radius 1 resting on a 20 x 20 floor, both facing outwards and
// smoothed, lit by one distant light shining down and towards +X at 45
// degrees, seen by a camera one unit up and five back along -Z, zoom 2.
inline constexpr const char *kBallOnFloor = R"scene(SceneVersion 1
ObjectFile "floor.lwo" {
  Plane {
    Size 20.0 20.0
    Surface "Floor"
  }
  Surface "Floor" {
    Color 0.5 0.6 0.7
  }
}
ObjectFile "ball.lwo" {
  Sphere {
    Radius 1.0
    Segments 64 32
    Surface "Ball"
  }
  Surface "Ball" {
    Color 0.9 0.3 0.1
    Diffuse 0.8
    Smoothing 1
  }
}
Object "Floor" {
  File "floor.lwo"
}
Object "Ball" {
  File "ball.lwo"
  Position 0.0 1.0 0.0
}
Light "Sun" {
  Type "Distant"
  Rotation 90.0 45.0 0.0
}
Camera "Camera" {
  Zoom 2.0
  Position 0.0 1.0 -5.0
}
)scene";

inline std::unique_ptr<scene::Scene> readTestScene(const std::string &text) {
  return scene::readScene(text, "test.scene");
}

}  // namespace host::render::testing

#endif

// The renderer benchmarks' scene: a 9 x 9 grid of finely divided spheres
// (about 320 000 triangles) on a floor, under a key light, seen at an angle
// from above so that most primary rays meet a sphere or the floor.
#ifndef BENCH_SPHERE_GRID_H
#define BENCH_SPHERE_GRID_H

#include <memory>
#include <string>

#include <host/render/render_scene.h>
#include <host/scene/scene.h>
#include <host/scene/shapes.h>

namespace bench {

inline std::unique_ptr<host::scene::Scene> sphereGridScene() {
  using namespace host::scene;
  auto scene = std::make_unique<Scene>();
  ObjectFile &ball = scene->addObjectFile("ball.lwo");
  SphereShape sphere;
  sphere.radius = 0.45;
  sphere.sides = 64;
  sphere.bands = 32;
  ball.addShape(sphere);
  scene->addMissingSurfaces(ball);
  ball.surfaces.front()->channels.smoothing = true;
  ObjectFile &floor = scene->addObjectFile("floor.lwo");
  PlaneShape plane;
  plane.width = plane.depth = 40.0;
  floor.addShape(plane);
  scene->addMissingSurfaces(floor);
  scene->addObject("Floor", "floor.lwo");
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) {
      Item &item = scene->addObject("Ball " + std::to_string(i * 9 + j), "ball.lwo");
      item.transform.position = {i - 4.0, 0.45, j - 4.0};
    }
  }
  Item &light = scene->addItem(ItemType::Light, "Key");
  light.transform.rotation = {30.0, 50.0, 0.0};
  Item &camera = scene->addItem(ItemType::Camera, "Camera");
  camera.transform.position = {0.0, 7.0, -9.0};
  camera.camera.zoom = 1.6;
  camera.camera.aim = Vec3{0.0, 0.0, 0.0};
  return scene;
}

}  // namespace bench

#endif

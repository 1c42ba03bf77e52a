/*
 * Defines two native node types, DiffuseShading and SpecularShading, that compute lit colour at
 * the current shaded sample. Each reads its inputs, turns the normal toward the viewer, and sums
 * every light of the sample through the access record's shadowed illumination query with a
 * per-light weight. Its output is colour times level times the summed light. defineShadingNodes
 * registers both types, and the recipe functions call it before naming them. Outside a shaded
 * sample the light sum stays zero, so the output is black.
 */
#include "host/shading/shading_nodes.h"

#include <algorithm>
#include <cmath>

#include <lwsdk/shading.h>

#include "host/shading/lighting_model.h"
#include "host/shading/nodal_record.h"
#include "host/shading/sample_context.h"

namespace host::shading {
namespace {

using nodes::NativeNode;
using nodes::NativeRecipe;
using nodes::NativeType;
using nodes::TypedValue;
using nodes::ValueRequest;

using scene::Vec3;

double dot(const Vec3 &a, const Vec3 &b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 unit(const Vec3 &a) {
  const double length = std::sqrt(dot(a, a));
  // A zero vector is returned unchanged rather than divided by zero.
  return length > 0.0 ? Vec3{a[0] / length, a[1] / length, a[2] / length} : a;
}

// The sample's point, its normal turned toward the viewer, and the way to
// the viewer; false outside a shaded sample.
struct Facing {
  NodalGeometry at;
  Vec3 view;
};

bool facing(const LWNodalAccess *access, Facing &f) {
  // Fails when no sample context is current or the geometry cannot be read, and callers then keep
  // zero light.
  if (!currentSampleContext() || !readGeometry(access, f.at)) return false;
  f.at.normal = unit(f.at.normal);
  const Vec3 &p = f.at.position, &eye = f.at.raySource;
  f.view = unit({eye[0] - p[0], eye[1] - p[1], eye[2] - p[2]});
  // Flips a normal that faces away so that back faces are lit like front faces: a normal (0,0,1)
  // seen along view (0,0,-1) becomes (0,0,-1).
  if (dot(f.at.normal, f.view) < 0.0) {
    f.at.normal = {-f.at.normal[0], -f.at.normal[1], -f.at.normal[2]};
  }
  return true;
}

// Sums light x weight(towards light) over the sample's lights, through the
// record's own query.
template <class Weight>
Vec3 gather(const LWNodalAccess *access, const Facing &f, Weight weight) {
  Vec3 sum{0, 0, 0};
  LWIlluminateFunc *illuminate = access->lights.illuminateShadowed;
  const LightSet *lights = currentSampleContext()->lights;
  // Without a query or a light set there is no light at all.
  if (!illuminate || !lights) return sum;
  for (const SceneLight &light : lights->lights()) {
    double direction[3], colour[3];
    // A light for which the query returns zero adds nothing.
    if (!illuminate(light.id, f.at.position.data(), direction, colour)) continue;
    // The direction is normalised first, so every weight sees a unit vector.
    const double w = weight(unit({direction[0], direction[1], direction[2]}));
    for (int i = 0; i < 3; ++i) sum[i] += colour[i] * w;
  }
  return sum;
}

void finish(const NativeNode &node, LWNodalAccess *access, ValueRequest &request, const Vec3 &light,
            double level) {
  double colour[3];
  // Input 0 is Colour, and the inputs after it follow the order in which each type declares them
  // below.
  node.read(0, access, colour);
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = colour[i] * level * light[i];
  request.set(out);
}

void computeDiffuse(const NativeNode &node, LWNodalAccess *access, ValueRequest &request) {
  double diffuse;
  node.read(1, access, &diffuse);
  Facing f;
  Vec3 light{0, 0, 0};
  if (facing(access, f)) {
    // Lambert weight, the cosine between the normal and the light, clamped at 0: a light at 60
    // degrees gives 0.5.
    light = gather(access, f, [&](const Vec3 &l) { return std::max(0.0, dot(f.at.normal, l)); });
  }
  finish(node, access, request, light, diffuse);
}

void computeSpecular(const NativeNode &node, LWNodalAccess *access, ValueRequest &request) {
  double specular, glossiness;
  node.read(1, access, &specular);
  node.read(2, access, &glossiness);
  const double exponent = specularExponent(glossiness);
  Facing f;
  Vec3 light{0, 0, 0};
  if (facing(access, f)) {
    light = gather(access, f, [&](const Vec3 &l) {
      // Lights behind the turned normal give no highlight, even when the half vector still leans
      // toward the normal.
      if (dot(f.at.normal, l) <= 0.0) return 0.0;
      // The half vector lies between the light and the view, and its cosine with the normal,
      // raised to the exponent, is the weight.
      const Vec3 half = unit({l[0] + f.view[0], l[1] + f.view[1], l[2] + f.view[2]});
      return std::pow(std::max(0.0, dot(f.at.normal, half)), exponent);
    });
  }
  finish(node, access, request, light, specular);
}

}  // namespace

const NativeType &diffuseShadingType() {
  static const NativeType type = {
      "DiffuseShading",
      {{"Colour", TypedValue::colour(1, 1, 1)}, {"Diffuse", TypedValue::scalar(1.0)}},
      {},
      {{"Colour", NOT_COLOR}},
      computeDiffuse};
  return type;
}

const NativeType &specularShadingType() {
  static const NativeType type = {"SpecularShading",
                                  {{"Colour", TypedValue::colour(1, 1, 1)},
                                   {"Specular", TypedValue::scalar(1.0)},
                                   {"Glossiness", TypedValue::scalar(0.4)}},
                                  {},
                                  {{"Colour", NOT_COLOR}},
                                  computeSpecular};
  return type;
}

void defineShadingNodes() {
  // Registration is checked through the diffuse type alone, since this function defines both types
  // together.
  if (nodes::findNativeType(diffuseShadingType().name)) return;
  nodes::defineNativeType(diffuseShadingType());
  nodes::defineNativeType(specularShadingType());
}

NativeRecipe diffuseShading() {
  defineShadingNodes();
  return {"DiffuseShading", {}};
}

NativeRecipe specularShading(double glossiness) {
  defineShadingNodes();
  // Only Glossiness is overridden, and the other inputs keep the type's defaults.
  return {"SpecularShading", {{"Glossiness", TypedValue::scalar(glossiness)}}};
}

}  // namespace host::shading

/*
 * Fills the renderer's shader record for one sample. The record may have any of several layouts,
 * and visit() hands the active one to generic fillers that copy the sample's geometry, the surface
 * channels and the host's light and ray query functions. The constructor zeroes the whole record
 * and stamps its layout number, so any field that a layout lacks or the fillers skip stays zero.
 */
#include "host/shading/shader_record.h"

#include <cstring>

#include "host/shading/sample_context.h"
#include "record_fields.h"
#include "vec_math.h"

namespace host::shading {
namespace {

// The cosine of the angle between the normal and the way back along the ray.
double incidence(const Sample &sample) {
  // The unit vector from the shaded point back to the ray's source; its dot product with the unit
  // normal is negative when the normal faces away.
  const scene::Vec3 back = math::normalize(math::sub(sample.raySource, sample.position));
  return math::dot(math::normalize(sample.normal), back);
}

template <class R>
void fillGeometry(R &r, const Sample &s) {
  r.sx = s.x;
  r.sy = s.y;
  // Sub-pixel and thread fields exist only in some layouts, so they are copied only where the
  // record type has them.
  if constexpr (fields::HasSubPixel<R>::value) {
    r.subsx = s.subX;
    r.subsy = s.subY;
  }
  fields::copy(r.oPos, s.objectPosition);
  fields::copy(r.wPos, s.position);
  fields::copy(r.gNorm, s.geometricNormal);
  fields::copy(r.wNorm, s.normal);
  // wNorm0 keeps the sample's normal, while wNorm may later be replaced by a graph's Normal input;
  // bumpHeight starts at 0.
  fields::copy(r.wNorm0, s.normal);
  r.bumpHeight = 0.0;
  r.spotSize = s.spotSize;
  fields::copy(r.raySource, s.raySource);
  r.rayLength = s.rayLength;
  r.cosine = incidence(s);
  fields::copy(r.oXfrm, s.objectTransform);
  fields::copy(r.wXfrm, s.worldTransform);
  r.objID = s.object;
  r.polNum = s.polygon;
  r.polygon = s.polygonId;
  fields::copy(r.verts, s.vertices);
  fields::copy(r.weights, s.weights);
  fields::copyRows(r.vertsWPos, s.vertexPositions);
  r.flags = s.renderFlags;
  r.bounces = s.bounces;
  r.sourceID = s.source;
  if constexpr (fields::HasThread<R>::value) r.thread = s.thread;
  // A sample without a surface gets a null surface ID.
  r.surface = reinterpret_cast<LWSurfaceID>(s.surface ? s.surface->handle : 0);
}

template <class R>
void fillChannels(R &r, const scene::SurfaceChannels &c) {
  fields::copy(r.color, c.color);
  r.luminous = c.luminosity;
  r.diffuse = c.diffuse;
  r.specular = c.specular;
  // The record holds roughness as the reciprocal of glossiness, so a glossiness of 0.4 gives 2.5.
  r.roughness = 1.0 / c.glossiness;
  r.mirror = c.reflection;
  r.transparency = c.transparency;
  r.eta = c.refractionIndex;
  r.translucency = c.translucency;
  r.colorHL = c.colorHighlights;
  r.colorFL = c.colorFilter;
  r.difSharpness = c.diffuseSharpness;
  r.addTransparency = c.additiveTransparency;
  r.reflectionBlur = c.reflectionBlurring;
  r.refractionBlur = c.refractionBlurring;
}

template <class R>
void fillRecord(R &r, const Sample &sample, const scene::SurfaceChannels &channels) {
  r.lights = hostLightQueries();
  r.rayTrace = hostRayTrace();
  r.rayCast = hostRayCast();
  fillGeometry(r, sample);
  fillChannels(r, channels);
}

}  // namespace

ShaderRecord::ShaderRecord(RecordLayout layout) : layout_(layout) {
  // Zeroing first leaves every field that the fillers do not write at zero.
  std::memset(&record_, 0, sizeof record_);
  visit([&](auto &r) { r.layout = layoutNumber(layout); });
}

void ShaderRecord::fill(const Sample &sample, const scene::SurfaceChannels &channels) {
  visit([&](auto &r) { fillRecord(r, sample, channels); });
}

}  // namespace host::shading

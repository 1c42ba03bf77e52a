/*
 * Pairs each number channel of a surface with its SDK channel name in one table, which both
 * equality and lookup by name walk; colour and smoothing have no entry and are handled beside it.
 */
#include "host/scene/surface.h"

#include <lwsdk/surface.h>

namespace host::scene {
namespace {

struct NumberChannel {
  const char *name;
  double SurfaceChannels::*member;
};

constexpr NumberChannel kNumberChannels[] = {
    {SURF_LUMINOSITY, &SurfaceChannels::luminosity},
    {SURF_DIFFUSE, &SurfaceChannels::diffuse},
    {SURF_SPECULAR, &SurfaceChannels::specular},
    {SURF_GLOSSINESS, &SurfaceChannels::glossiness},
    {SURF_REFLECTION, &SurfaceChannels::reflection},
    {SURF_TRANSPARENCY, &SurfaceChannels::transparency},
    {SURF_REFRACTION_INDEX, &SurfaceChannels::refractionIndex},
    {SURF_TRANSLUCENCY, &SurfaceChannels::translucency},
    {SURF_BUMP, &SurfaceChannels::bump},
    {SURF_COLOR_HIGHLIGHTS, &SurfaceChannels::colorHighlights},
    {SURF_COLOR_FILTER, &SurfaceChannels::colorFilter},
    {SURF_DIFFUSE_SHARPNESS, &SurfaceChannels::diffuseSharpness},
    {SURF_ADDITIVE_TRANSPARENCY, &SurfaceChannels::additiveTransparency},
    {SURF_REFLECTION_BLURRING, &SurfaceChannels::reflectionBlurring},
    {SURF_REFRACTION_BLURRING, &SurfaceChannels::refractionBlurring},
    {SURF_SMOOTHING_ANGLE, &SurfaceChannels::smoothingAngle},
};

}  // namespace

bool SurfaceChannels::operator==(const SurfaceChannels &o) const {
  for (const NumberChannel &channel : kNumberChannels) {
    if (this->*channel.member != o.*channel.member) return false;
  }
  // Colour and smoothing have no table entry, so they are compared here.
  return color == o.color && smoothing == o.smoothing;
}

// Returns a pointer into channels, to the three colour values or to one number, valid while
// channels lives; an unknown name gives nullptr.
const double *channelValues(const SurfaceChannels &channels, std::string_view name) {
  if (name == SURF_COLOR) return channels.color.data();
  for (const NumberChannel &channel : kNumberChannels) {
    if (name == channel.name) return &(channels.*channel.member);
  }
  return nullptr;
}

bool NodeEditorSlot::operator==(const NodeEditorSlot &o) const {
  return editor == o.editor && enabled == o.enabled && data == o.data;
}

}  // namespace host::scene

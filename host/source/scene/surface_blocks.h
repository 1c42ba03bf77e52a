// The number channels of a surface as scene-file blocks, shared by the reader
// and the writer so that both list the same channels in the same order.
#ifndef HOST_SOURCE_SCENE_SURFACE_BLOCKS_H
#define HOST_SOURCE_SCENE_SURFACE_BLOCKS_H

#include "host/scene/surface.h"
#include "scene_vocabulary.h"

namespace host::scene {

struct SurfaceNumberBlock {
  LWID id;
  double SurfaceChannels::*member;
};

inline constexpr SurfaceNumberBlock kSurfaceNumberBlocks[] = {
    {vocabulary::kLuminosity, &SurfaceChannels::luminosity},
    {vocabulary::kDiffuse, &SurfaceChannels::diffuse},
    {vocabulary::kSpecular, &SurfaceChannels::specular},
    {vocabulary::kGlossiness, &SurfaceChannels::glossiness},
    {vocabulary::kReflection, &SurfaceChannels::reflection},
    {vocabulary::kTransparency, &SurfaceChannels::transparency},
    {vocabulary::kRefractionIndex, &SurfaceChannels::refractionIndex},
    {vocabulary::kTranslucency, &SurfaceChannels::translucency},
    {vocabulary::kBump, &SurfaceChannels::bump},
    {vocabulary::kColorHighlights, &SurfaceChannels::colorHighlights},
    {vocabulary::kColorFilter, &SurfaceChannels::colorFilter},
    {vocabulary::kDiffuseSharpness, &SurfaceChannels::diffuseSharpness},
    {vocabulary::kAdditiveTransparency, &SurfaceChannels::additiveTransparency},
    {vocabulary::kReflectionBlurring, &SurfaceChannels::reflectionBlurring},
    {vocabulary::kRefractionBlurring, &SurfaceChannels::refractionBlurring},
    {vocabulary::kSmoothingAngle, &SurfaceChannels::smoothingAngle},
};

}  // namespace host::scene

#endif

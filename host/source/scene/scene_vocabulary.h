// The blocks of scene files: each one's four-character id (binary) and
// token (text). docs/scene-format.md describes what each holds.
#ifndef HOST_SOURCE_SCENE_SCENE_VOCABULARY_H
#define HOST_SOURCE_SCENE_SCENE_VOCABULARY_H

#include <lwsdk/io.h>

#include "host/blocks/vocabulary.h"

namespace host::scene::vocabulary {

using blocks::makeId;

// The version this host writes and reads.
inline constexpr uint32_t kFormatVersion = 1;

// Blocks at the scene's top level and in channel groups: the writer puts SceneVersion first,
// holding kFormatVersion; a Server holds a class name and a name, then an Enabled of 0 only when
// the server is off, then Data around nested blocks; a ChannelGroup holds a name, then its groups
// and envelopes; an Envelope holds a name and Key leaves of time and value.
inline constexpr LWID kSceneVersion = makeId("SCNV");
inline constexpr LWID kServer = makeId("SERV");
inline constexpr LWID kEnabled = makeId("ENAB");
inline constexpr LWID kData = makeId("DATA");
inline constexpr LWID kChannelGroup = makeId("CGRP");
inline constexpr LWID kEnvelope = makeId("ENVL");
inline constexpr LWID kKey = makeId("KEYF");

// Blocks of an object file and its shapes: Size, Segments and Center are shared by Plane, Box and
// Sphere, with two values for a plane's Size and Segments, three for a box's, and Segments as
// sides then bands for a sphere; Point serves both Mesh, with three f32 coordinates, and
// WeightMap, with a point and a weight.
inline constexpr LWID kObjectFile = makeId("OBJF");
inline constexpr LWID kPlane = makeId("PLAN");
inline constexpr LWID kBox = makeId("BOXP");
inline constexpr LWID kSphere = makeId("SPHR");
inline constexpr LWID kMesh = makeId("MESH");
inline constexpr LWID kObj = makeId("OBJR");
inline constexpr LWID kSize = makeId("SIZE");
inline constexpr LWID kSegments = makeId("SEGM");
inline constexpr LWID kCenter = makeId("CNTR");
inline constexpr LWID kRadius = makeId("RADI");
inline constexpr LWID kPoint = makeId("PONT");
inline constexpr LWID kPolygon = makeId("POLY");
inline constexpr LWID kPolygonPoint = makeId("PPNT");
inline constexpr LWID kWeightMap = makeId("WMAP");

// Color is also a light's colour and Surface also names a shape's surface, so a block's meaning
// depends on the block it sits in; all of these but Surface, Color, Smoothing, Nodes and Shader
// are paired with a channel in kSurfaceNumberBlocks.
inline constexpr LWID kSurface = makeId("SURF");
inline constexpr LWID kColor = makeId("COLR");
inline constexpr LWID kLuminosity = makeId("LUMI");
inline constexpr LWID kDiffuse = makeId("DIFF");
inline constexpr LWID kSpecular = makeId("SPEC");
inline constexpr LWID kGlossiness = makeId("GLOS");
inline constexpr LWID kReflection = makeId("REFL");
inline constexpr LWID kTransparency = makeId("TRAN");
inline constexpr LWID kRefractionIndex = makeId("RIND");
inline constexpr LWID kTranslucency = makeId("TRNL");
inline constexpr LWID kBump = makeId("BUMP");
inline constexpr LWID kColorHighlights = makeId("CLRH");
inline constexpr LWID kColorFilter = makeId("CLRF");
inline constexpr LWID kDiffuseSharpness = makeId("SHRP");
inline constexpr LWID kAdditiveTransparency = makeId("ADTR");
inline constexpr LWID kReflectionBlurring = makeId("RBLR");
inline constexpr LWID kRefractionBlurring = makeId("TBLR");
inline constexpr LWID kSmoothing = makeId("SMOO");
inline constexpr LWID kSmoothingAngle = makeId("SMAN");
inline constexpr LWID kNodes = makeId("NODE");
inline constexpr LWID kShader = makeId("SHDR");

// An Object, Null, Light or Camera holds its name, an optional Parent number, the blocks for its
// kind and its transform, and its children nested inside it.
inline constexpr LWID kObject = makeId("OBJI");
inline constexpr LWID kNull = makeId("NULL");
inline constexpr LWID kLight = makeId("LITE");
inline constexpr LWID kCamera = makeId("CAMR");
inline constexpr LWID kImport = makeId("IMPT");
inline constexpr LWID kFile = makeId("FILE");
inline constexpr LWID kParent = makeId("PRNT");
inline constexpr LWID kPosition = makeId("POSI");
inline constexpr LWID kRotation = makeId("ROTA");
inline constexpr LWID kScale = makeId("SCAL");
inline constexpr LWID kComment = makeId("CMNT");
// Its token is "Type", not "LightType"; text files are written with the token, so changing it
// changes what those files contain.
inline constexpr LWID kLightType = makeId("LTYP");
inline constexpr LWID kIntensity = makeId("INTE");
inline constexpr LWID kConeAngle = makeId("CONE");
inline constexpr LWID kEdgeAngle = makeId("EDGE");
inline constexpr LWID kFalloff = makeId("FALL");
inline constexpr LWID kRange = makeId("RANG");
inline constexpr LWID kZoom = makeId("ZOOM");
inline constexpr LWID kFieldOfView = makeId("FOVD");
inline constexpr LWID kAim = makeId("AIMP");

// Ends with a {0, nullptr} entry that tokenOf stops on; an id missing from the table gets the
// token "", so each new id needs an entry here, and ids must differ since lookup takes the first
// match.
inline const LWBlockIdent kBlocks[] = {
    {kSceneVersion, "SceneVersion"},
    {kServer, "Server"},
    {kEnabled, "Enabled"},
    {kData, "Data"},
    {kChannelGroup, "ChannelGroup"},
    {kEnvelope, "Envelope"},
    {kKey, "Key"},
    {kObjectFile, "ObjectFile"},
    {kPlane, "Plane"},
    {kBox, "Box"},
    {kSphere, "Sphere"},
    {kMesh, "Mesh"},
    {kObj, "Obj"},
    {kSize, "Size"},
    {kSegments, "Segments"},
    {kCenter, "Center"},
    {kRadius, "Radius"},
    {kPoint, "Point"},
    {kPolygon, "Polygon"},
    {kPolygonPoint, "PolygonPoint"},
    {kWeightMap, "WeightMap"},
    {kSurface, "Surface"},
    {kColor, "Color"},
    {kLuminosity, "Luminosity"},
    {kDiffuse, "Diffuse"},
    {kSpecular, "Specular"},
    {kGlossiness, "Glossiness"},
    {kReflection, "Reflection"},
    {kTransparency, "Transparency"},
    {kRefractionIndex, "RefractionIndex"},
    {kTranslucency, "Translucency"},
    {kBump, "Bump"},
    {kColorHighlights, "ColorHighlights"},
    {kColorFilter, "ColorFilter"},
    {kDiffuseSharpness, "DiffuseSharpness"},
    {kAdditiveTransparency, "AdditiveTransparency"},
    {kReflectionBlurring, "ReflectionBlurring"},
    {kRefractionBlurring, "RefractionBlurring"},
    {kSmoothing, "Smoothing"},
    {kSmoothingAngle, "SmoothingAngle"},
    {kNodes, "Nodes"},
    {kShader, "Shader"},
    {kObject, "Object"},
    {kNull, "Null"},
    {kLight, "Light"},
    {kCamera, "Camera"},
    {kImport, "Import"},
    {kFile, "File"},
    {kParent, "Parent"},
    {kPosition, "Position"},
    {kRotation, "Rotation"},
    {kScale, "Scale"},
    {kComment, "Comment"},
    {kLightType, "Type"},
    {kIntensity, "Intensity"},
    {kConeAngle, "ConeAngle"},
    {kEdgeAngle, "EdgeAngle"},
    {kFalloff, "Falloff"},
    {kRange, "Range"},
    {kZoom, "Zoom"},
    {kFieldOfView, "FieldOfView"},
    {kAim, "Aim"},
    {0, nullptr},
};

// The token of a scene block id ("" for an id of no scene block).
const char *tokenOf(LWID id);

}  // namespace host::scene::vocabulary

#endif

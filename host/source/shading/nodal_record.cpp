/*
 * Turns a filled shader access record into the matching nodal access record, and reads back
 * geometry from any nodal record. The constructor zeroes the nodal union, picks the nodal struct
 * that belongs to the shader record's layout through NodalOf, and copies every shared field with
 * copyShared. readGeometry goes the other way and switches on the layout tag stored at the start
 * of the record.
 */
#include "host/shading/nodal_record.h"

#include <cstring>
#include <type_traits>

#include "record_fields.h"
#include "vec_math.h"

namespace host::shading {
namespace {

template <class N, class S>
void copyShared(N &n, const S &s) {
  n.layout = s.layout;
  n.lights = s.lights;
  n.sx = s.sx;
  n.sy = s.sy;
  if constexpr (fields::HasSubPixel<N>::value) {
    n.subsx = s.subsx;
    n.subsy = s.subsy;
  }
  fields::copy(n.oPos, s.oPos);
  fields::copy(n.wPos, s.wPos);
  fields::copy(n.gNorm, s.gNorm);
  n.spotSize = s.spotSize;
  fields::copy(n.raySource, s.raySource);
  n.rayLength = s.rayLength;
  n.cosine = s.cosine;
  fields::copy(n.oXfrm, s.oXfrm);
  fields::copy(n.wXfrm, s.wXfrm);
  n.objID = s.objID;
  n.polNum = s.polNum;
  n.polygon = s.polygon;
  fields::copy(n.wNorm, s.wNorm);
  fields::copy(n.wNorm0, s.wNorm0);
  n.bumpHeight = s.bumpHeight;
  fields::copy(n.verts, s.verts);
  fields::copy(n.weights, s.weights);
  fields::copyRows(n.vertsWPos, s.vertsWPos);
  n.flags = s.flags;
  n.bounces = s.bounces;
  n.sourceID = s.sourceID;
  if constexpr (fields::HasThread<N>::value) n.thread = s.thread;
  n.rayTrace = s.rayTrace;
  n.rayCast = s.rayCast;
}

// Maps each shader access layout to its nodal counterpart. A layout with no specialisation fails
// to compile in the constructor's visit.
template <class S>
struct NodalOf;
template <>
struct NodalOf<LWShaderAccess93> {
  using type = LWNodalAccess93;
};
template <>
struct NodalOf<LWShaderAccess95> {
  using type = LWNodalAccess95;
};
template <>
struct NodalOf<LWShaderAccess96> {
  using type = LWNodalAccess96;
};

template <class N>
void readFrom(const N &n, NodalGeometry &geometry) {
  geometry.position = math::fromArray(n.wPos);
  geometry.normal = math::fromArray(n.wNorm);
  geometry.raySource = math::fromArray(n.raySource);
}

}  // namespace

NodalRecord::NodalRecord(const ShaderRecord &shader) : layout_(shader.layout()) {
  // Zeroing first leaves any nodal field that copyShared does not set at zero.
  std::memset(&record_, 0, sizeof record_);
  // The union's members share its address; the one in use is the layout's.
  shader.visit([&](const auto &s) {
    using Nodal = typename NodalOf<std::decay_t<decltype(s)>>::type;
    copyShared(*reinterpret_cast<Nodal *>(&record_), s);
  });
}

bool readGeometry(const LWNodalAccess *access, NodalGeometry &geometry) {
  // A null record, or a layout tag none of the cases know, reads nothing and returns false.
  if (!access) return false;
  switch (access->layout) {
    case LWSHADING_LAYOUT_93:
      readFrom(*reinterpret_cast<const LWNodalAccess93 *>(access), geometry);
      return true;
    case LWSHADING_LAYOUT_95:
      readFrom(*reinterpret_cast<const LWNodalAccess95 *>(access), geometry);
      return true;
    case LWSHADING_LAYOUT_96:
      readFrom(*reinterpret_cast<const LWNodalAccess96 *>(access), geometry);
      return true;
  }
  return false;
}

}  // namespace host::shading

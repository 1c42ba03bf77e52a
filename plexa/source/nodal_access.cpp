/*
 * Reads the object, polygon, vertices and weights from the host's shading record, whose struct
 * layout depends on the host. withLayout checks the record's layout tag and hands the matching
 * struct type to a generic lambda. The same field names therefore compile once per layout.
 */
#include "plexa/nodal_access.h"

#include <cstdint>

namespace plexa {
namespace {

// Calls `read` with the record in the layout the host filled.
template <class Read>
auto withLayout(const LWNodalAccess *access, Read read) {
  // access must not be null, since its layout tag is read first.
  switch (access->layout) {
    case LWSHADING_LAYOUT_93:
      return read(*reinterpret_cast<const LWNodalAccess93 *>(access));
    case LWSHADING_LAYOUT_95:
      return read(*reinterpret_cast<const LWNodalAccess95 *>(access));
    default:
      // Any tag other than the 93 and 95 layouts is read as the 96 layout.
      return read(*reinterpret_cast<const LWNodalAccess96 *>(access));
  }
}

}  // namespace

LWItemID shadedObject(const LWNodalAccess *access) {
  return withLayout(access, [](const auto &record) { return record.objID; });
}

LWPolID shadedPolygon(const LWNodalAccess *access) {
  return withLayout(access,
                    [](const auto &record) { return static_cast<LWPolID>(record.polygon); });
}

SamplePlace shadedPlace(const LWNodalAccess *access) {
  return withLayout(access, [](const auto &record) {
    SamplePlace place;
    place.object = record.objID;
    place.polygon = static_cast<LWPolID>(record.polygon);
    for (int k = 0; k < 4; ++k) {
      // The record carries each point's id as its number.
      place.points[k] = reinterpret_cast<LWPntID>(static_cast<std::uintptr_t>(record.verts[k]));
      place.weights[k] = record.weights[k];
    }
    return place;
  });
}

}  // namespace plexa

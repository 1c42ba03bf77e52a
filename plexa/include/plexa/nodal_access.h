#ifndef PLEXA_NODAL_ACCESS_H
#define PLEXA_NODAL_ACCESS_H

// Reads of a shading sample from the host's nodal access record, whatever its layout.

#include <lwsdk/mesh.h>
#include <lwsdk/shading.h>

namespace plexa {

// What node code reads of a sample from the nodal access record, whichever
// of its layouts the host uses. Plain reads: safe on render threads.

// The object item the sample belongs to.
LWItemID shadedObject(const LWNodalAccess *access);

// The polygon being shaded, as the object's mesh views name it; null when
// the sample is on no polygon.
LWPolID shadedPolygon(const LWNodalAccess *access);

// Where the sample lies: its object, its polygon (null when none), and the
// points of the polygon around it with their weights, a slot without a
// point null. One read of the record for a caller that wants them all.
struct SamplePlace {
  LWItemID object;
  LWPolID polygon;
  LWPntID points[4];
  double weights[4];
};
SamplePlace shadedPlace(const LWNodalAccess *access);

}  // namespace plexa

#endif

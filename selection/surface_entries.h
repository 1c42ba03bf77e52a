#ifndef TESSALINE_SELECTION_SURFACE_ENTRIES_H
#define TESSALINE_SELECTION_SURFACE_ENTRIES_H

// Selection dialog rows that stand for surfaces.

#include <string>

#include <lwsdk/object.h>
#include <lwsdk/surface.h>

#include "selection/selection_entry.h"

namespace tessaline {

// A row standing for one surface of the scene, named by the surface.
class SurfaceEntry : public SelectionEntry {
 public:
  SurfaceEntry(LWSurfaceID surface, std::string name, bool selected)
      : SelectionEntry(std::move(name), selected), surface_(surface) {}

  LWSurfaceID surface() const { return surface_; }

 private:
  LWSurfaceID surface_;
};

// A row standing for one surface of one object file, named "object ->
// surface" so that surfaces of the same name on different objects differ.
class SurfaceObjectEntry : public SurfaceEntry {
 public:
  using SurfaceEntry::SurfaceEntry;

  // The object's user name, " -> " and the surface's name; the surface's
  // name alone when no object of the scene loaded the surface's file.
  static std::string nameOf(const LWSurfaceFuncs &surfaces, LWSurfaceID surface);
};

}  // namespace tessaline

#endif

#ifndef PLEXA_SCENE_WRAPPERS_H
#define PLEXA_SCENE_WRAPPERS_H

// Handles on the host's object and surface services, and the choice lists
// that panels build from the scene.

#include <string>

#include <lwsdk/mesh.h>
#include <lwsdk/object.h>
#include <lwsdk/surface.h>

#include "plexa/global.h"
#include "plexa/item.h"
#include "plexa/popup.h"

namespace plexa {

template <>
struct GlobalName<LWObjectFuncs> {
  static constexpr const char *value = LWOBJECTFUNCS_GLOBAL;
};
template <>
struct GlobalName<LWObjectInfo> {
  static constexpr const char *value = LWOBJECTINFO_GLOBAL;
};
template <>
struct GlobalName<LWSurfaceFuncs> {
  static constexpr const char *value = LWSURFACEFUNCS_GLOBAL;
};

class SceneObjects : public GlobalBase<LWObjectFuncs> {
 public:
  // The first of the scene's objects loaded from `fileName`: in the
  // modelling program the one whose reference name it is, if any, else the
  // one whose file name it is. -1 when none is.
  int indexOfFile(const char *fileName) const;
};
class ObjectInfo : public GlobalBase<LWObjectInfo> {};

// The scene items of one type, optionally led by a "none" entry; also the
// reference to the item chosen.
class LWItemCallback : public PopUpCallback, public LWItem {
 public:
  LWItemCallback(LWItemType listed, bool withNone, const char *noneText = "(none)")
      : listed_(listed), withNone_(withNone), noneText_(noneText) {}
  int count() override;
  const char *name(int index) override;
  using Nameable::name;

 private:
  LWItemType listed_;
  bool withNone_;
  std::string noneText_;
};

// The scene's objects by the names the user sees.
class SceneObjectReference : public PopUpCallback, public SceneObjects {
 public:
  int count() override;
  const char *name(int index) override;
};

// The vertex maps of one type, optionally led by "(none)".
class VMapCallbacks : public PopUpCallback, public SceneObjects {
 public:
  VMapCallbacks(LWID type, bool withNone) : type_(type), withNone_(withNone) {}
  int count() override;
  const char *name(int index) override;

 private:
  LWID type_;
  bool withNone_;
};

// A handle on the surface service and one surface of interest.
class LWSurface : public GlobalBase<LWSurfaceFuncs> {
 public:
  LWSurfaceID current() const { return current_; }
  void setCurrent(LWSurfaceID surface) { current_ = surface; }

 private:
  LWSurfaceID current_ = nullptr;
};

// Every surface of the scene; naming an entry makes it the current surface.
class SurfaceReference : public PopUpCallback, public LWSurface {
 public:
  int count() override;
  const char *name(int index) override;
};

}  // namespace plexa

#endif

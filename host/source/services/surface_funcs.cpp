// "Surface Functions 3" over the current scene.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/services/scene_services.h"
#include "service_tables.h"

namespace host::services {
namespace {

using scene::Surface;

// The arrays byName and byObject return, one per thread.
thread_local std::vector<LWSurfaceID> surfaceList;

// Turns the id's bits back into a handle and looks it up in whatever scene is current at the time
// of the call.
Surface *surfaceOf(LWSurfaceID id) {
  return currentScene().surface(toHandle(id));
}

LWSurfaceID idOf(const Surface *surface) {
  return surface ? toId<LWSurfaceID>(surface->handle) : nullptr;
}

// The first surface of the first object file that has any; files with no surfaces are skipped, and
// an empty scene gives null.
LWSurfaceID first() {
  for (const auto &file : currentScene().objectFiles()) {
    if (!file->surfaces.empty()) return idOf(file->surfaces.front().get());
  }
  return nullptr;
}

// An id that names no surface ends the walk with null, as does the last surface.
LWSurfaceID next(LWSurfaceID id) {
  const Surface *surface = surfaceOf(id);
  return surface ? idOf(currentScene().surfaceAfter(*surface)) : nullptr;
}

// A null filter matches every surface. The list always ends with a null entry and lives in this
// thread's surfaceList, so it is overwritten by the next byName or byObject call on the same
// thread.
LWSurfaceID *listOf(const char *name, const char *objectName) {
  surfaceList.clear();
  for (const Surface *surface : currentScene().surfaces()) {
    const bool nameFits = !name || surface->name == name;
    const bool objectFits = !objectName || surface->objectFile == objectName;
    if (nameFits && objectFits) surfaceList.push_back(idOf(surface));
  }
  surfaceList.push_back(nullptr);
  return surfaceList.data();
}

LWSurfaceID *byName(const char *name, const char *objectName) {
  // A null name yields only the terminator rather than every surface, unlike the null filter
  // inside listOf.
  if (!name) {
    surfaceList.assign(1, nullptr);
    return surfaceList.data();
  }
  return listOf(name, objectName);
}

LWSurfaceID *byObject(const char *objectName) {
  if (!objectName) {
    surfaceList.assign(1, nullptr);
    return surfaceList.data();
  }
  return listOf(nullptr, objectName);
}

const char *name(LWSurfaceID id) {
  const Surface *surface = surfaceOf(id);
  return surface ? surface->name.c_str() : nullptr;
}

const char *sceneObject(LWSurfaceID id) {
  const Surface *surface = surfaceOf(id);
  return surface ? surface->objectFile.c_str() : nullptr;
}

// Only SURF_SMOOTHING is an integer channel here; any other name, or an unknown surface, reads as
// 0.
int getInt(LWSurfaceID id, const char *channel) {
  const Surface *surface = surfaceOf(id);
  if (!surface || !channel || std::strcmp(channel, SURF_SMOOTHING) != 0) return 0;
  return surface->channels.smoothing ? 1 : 0;
}

const double *getFlt(LWSurfaceID id, const char *channel) {
  const Surface *surface = surfaceOf(id);
  return surface && channel ? scene::channelValues(surface->channels, channel) : nullptr;
}

// Goes through SceneServices so that an installed editor maker applies here too.
NodeEditorID getNodeEditor(LWSurfaceID id) {
  Surface *surface = surfaceOf(id);
  return surface ? SceneServices::instance().surfaceEditor(*surface) : nullptr;
}

LWSurfaceFuncs table = {first,       next,   byName, byObject,     name,
                        sceneObject, getInt, getFlt, getNodeEditor};

}  // namespace

LWSurfaceFuncs *surfaceFuncsTable() {
  return &table;
}

}  // namespace host::services

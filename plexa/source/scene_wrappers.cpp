/*
 * Feeds host list controls with a row count and a name for each row index. Item and VMap lists can
 * put a none row at index 0, which shifts every other row down by one. Item and surface names are
 * found by walking the host's linked list from the start, so each lookup takes as many steps as
 * its index.
 */
#include "plexa/scene_wrappers.h"

#include <cstring>

#include "plexa/host_words.h"

namespace plexa {

namespace {
constexpr const char *kNone = "(none)";
}

int LWItemCallback::count() {
  // The none row is counted ahead of the items.
  int n = withNone_ ? 1 : 0;
  if (auto *info = info_.globalPtr()) {
    for (LWItemID item = info->first(listed_); item; item = info->next(item)) ++n;
  }
  return n;
}

const char *LWItemCallback::name(int index) {
  // In Modeler every row is named "(none)", whatever count returns.
  if (isModeler()) return kNone;
  if (withNone_) {
    if (index == 0) return noneText_.c_str();
    --index;
  }
  auto *info = info_.globalPtr();
  if (!info || index < 0) return kNone;
  LWItemID item = info->first(listed_);
  // For example, with a none row, index 2 becomes 1, and one step from the first item reaches the
  // second. An index past the end leaves a null item.
  for (; item && index > 0; --index) item = info->next(item);
  const char *itemName = item ? info->name(item) : nullptr;
  return itemName ? itemName : kNone;
}

int SceneObjects::indexOfFile(const char *fileName) const {
  auto *objects = globalPtr();
  if (!objects || !fileName) return -1;
  const int count = objects->numObjects();
  // Searches by calling the given host name function for each object index and returns the first
  // exact match.
  auto find = [&](const char *(*nameOf)(int)) {
    for (int i = 0; i < count; ++i) {
      const char *name = nameOf(i);
      if (name && std::strcmp(name, fileName) == 0) return i;
    }
    return -1;
  };
  // In Modeler, reference names are tried before file names; elsewhere only file names are
  // searched.
  if (isModeler()) {
    if (const int found = find(objects->refName); found >= 0) return found;
  }
  return find(objects->filename);
}

int SceneObjectReference::count() {
  auto *objects = globalPtr();
  return objects ? objects->numObjects() : 0;
}

const char *SceneObjectReference::name(int index) {
  auto *objects = globalPtr();
  const char *text = objects ? objects->userName(index) : nullptr;
  return text ? text : "";
}

int VMapCallbacks::count() {
  auto *objects = globalPtr();
  return (objects ? objects->numVMaps(type_) : 0) + (withNone_ ? 1 : 0);
}

const char *VMapCallbacks::name(int index) {
  if (withNone_) {
    // This none row uses the fixed "(none)" text, not a settable one.
    if (index == 0) return kNone;
    --index;
  }
  auto *objects = globalPtr();
  const char *text = objects ? objects->vmapName(type_, index) : nullptr;
  return text ? text : "";
}

int SurfaceReference::count() {
  auto *surfaces = globalPtr();
  int n = 0;
  if (surfaces) {
    for (LWSurfaceID s = surfaces->first(); s; s = surfaces->next(s)) ++n;
  }
  return n;
}

const char *SurfaceReference::name(int index) {
  auto *surfaces = globalPtr();
  if (!surfaces || index < 0) return "";
  LWSurfaceID surface = surfaces->first();
  for (; surface && index > 0; --index) surface = surfaces->next(surface);
  if (!surface) return "";
  // Records the surface whose name was asked for last.
  setCurrent(surface);
  const char *text = surfaces->name(surface);
  return text ? text : "";
}

}  // namespace plexa

/*
 * Passes samples that lie on surfaces the user ticked, with each choice filed under the key of the
 * object file that owns the surface. Choices are held as surface ids in chosen_. Names read from a
 * scene wait in pending_ until resolvePending turns them into ids, which NewTime and PickDialog do
 * first. NewTime then gives each object item whose file has a chosen key the names of its chosen
 * surfaces, and sorts each such item into all, none or mixed cover. Matches therefore looks up the
 * sample's surface only for mixed objects. Save writes names, not ids.
 */
#include "selection/surface_object_list_filter.h"

#include <algorithm>
#include <cstring>

#include "plexa/files.h"
#include "plexa/nodal_access.h"
#include "plexa/paths.h"
#include "selection/selection_list.h"
#include "selection/selection_summary.h"
#include "selection/surface_entries.h"

namespace tessaline {
namespace {

constexpr int kListWidth = 300;

// Surface names as scenes store them: older files wrote "\" where a name
// had "/", so the two separators are taken as one.
bool sameSurfaceName(const std::string &stored, const char *name) {
  // The four-iterator form also compares lengths, so "ab" never matches "abc"; characters match
  // when equal or when both are separators.
  return std::equal(
      stored.begin(), stored.end(), name, name + std::strlen(name),
      [](char a, char b) { return a == b || (plexa::isSeparator(a) && plexa::isSeparator(b)); });
}

void writeString(plexa::SaveState &state, LWID block, const std::string &text) {
  state.beginBlock(filter_blocks::ident(block));
  state.writeString(text);
  state.endBlock();
}

}  // namespace

std::string SurfaceObjectListFilter::objectKey(const char *fileName) {
  if (!fileName) return {};
  plexa::FileName file(fileName);
  return file.Name();
}

// Both what is chosen and what still waits for a new time are written, so
// that a scene saved right after loading keeps its selection.
LWError SurfaceObjectListFilter::Save(plexa::SaveState &state) {
  // Keys from both maps merge into a sorted set, so a key held in both maps gets a single object
  // block, holding the names namesOf merges.
  std::set<std::string> keys;
  for (const auto &entry : chosen_) keys.insert(entry.first);
  for (const auto &entry : pending_) keys.insert(entry.first);
  for (const std::string &key : keys) {
    state.beginBlock(filter_blocks::ident(filter_blocks::kObject), false);
    // The name block goes before the surface blocks because readObject ignores surfaces read
    // before a name.
    writeString(state, filter_blocks::kName, key);
    for (const std::string &name : namesOf(key)) writeString(state, filter_blocks::kSurface, name);
    state.endBlock();
  }
  return nullptr;
}

std::string SurfaceObjectListFilter::Selection() const {
  std::set<std::string> keys;
  for (const auto &entry : chosen_) keys.insert(entry.first);
  for (const auto &entry : pending_) keys.insert(entry.first);
  std::vector<std::string> chosen;
  for (const std::string &key : keys) {
    for (const std::string &name : namesOf(key)) chosen.push_back(name + " (" + key + ")");
  }
  // The total counts every surface of the scene over all objects, not only those with a chosen
  // key.
  std::size_t total = 0;
  if (const LWSurfaceFuncs *surfaces = surfaces_.globalPtr()) {
    for (LWSurfaceID s = surfaces->first(); s; s = surfaces->next(s)) ++total;
  }
  return selectionSummary(chosen, total, "surfaces");
}

std::set<std::string> SurfaceObjectListFilter::namesOf(const std::string &key) const {
  std::set<std::string> names;
  const LWSurfaceFuncs *surfaces = surfaces_.globalPtr();
  if (auto found = chosen_.find(key); found != chosen_.end() && surfaces) {
    for (LWSurfaceID surface : found->second) {
      // Ids whose surface has no name are left out, and so is the whole chosen part when the
      // surface global is missing.
      if (const char *name = surfaces->name(surface)) names.insert(name);
    }
  }
  if (auto found = pending_.find(key); found != pending_.end()) {
    names.insert(found->second.begin(), found->second.end());
  }
  return names;
}

void SurfaceObjectListFilter::PickDialog(plexa::XPanel &) {
  const LWSurfaceFuncs *surfaces = surfaces_.globalPtr();
  if (!surfaces) return;
  // The dialog shows, and Ok replaces, the whole selection: loaded parts too.
  resolvePending();
  SelectionList list;
  list.setListWidth(kListWidth);
  for (LWSurfaceID surface = surfaces->first(); surface; surface = surfaces->next(surface)) {
    const auto found = chosen_.find(objectKey(surfaces->sceneObject(surface)));
    const bool chosen = found != chosen_.end() && found->second.count(surface) != 0;
    const std::string name = SurfaceObjectEntry::nameOf(*surfaces, surface);
    list.add(EntryReference(new SurfaceObjectEntry(surface, name, chosen)));
  }
  // Any answer but 1 leaves the selection as it was.
  if (list.Open("Select Surfaces") != 1) return;
  chosen_.clear();
  for (const EntryReference &entry : list.entries()) {
    const LWSurfaceID surface = static_cast<const SurfaceEntry &>(*entry).surface();
    // Each entry is filed under the key of its own surface's object, so the map is rebuilt from
    // the dialog alone.
    chosen_[objectKey(surfaces->sceneObject(surface))].insert(surface);
  }
}

plexa::Reference<Filter> SurfaceObjectListFilter::Clone(FilterNode *owner) const {
  plexa::Reference<Filter> copy(new SurfaceObjectListFilter(*this));
  copy->SetOwner(owner);
  return copy;
}

bool SurfaceObjectListFilter::Matches(LWNodalAccess *access) const {
  const LWItemID object = plexa::shadedObject(access);
  const SurfaceCover *cover = cover_.find(object);
  // Objects missing from cover_ have no chosen key and never match.
  if (!cover) return false;
  // For an all or none object the cover decides. Only mixed objects ask the host for the sample's
  // surface name and look it up among that item's names.
  if (*cover != SurfaceCover::Mixed) return *cover == SurfaceCover::All;
  const auto found = prepared_.find(object);
  const char *surface = sampleSurfaceName(objects_, access);
  return surface && found->second.find(std::string_view(surface)) != found->second.end();
}

void SurfaceObjectListFilter::NewTime(LWFrame, LWTime) {
  resolvePending();
  prepared_.clear();
  cover_.clear();
  const LWItemInfo *items = items_.globalPtr();
  const LWObjectInfo *objects = objects_.globalPtr();
  const LWSurfaceFuncs *surfaces = surfaces_.globalPtr();
  // With a global missing, the tables stay empty and no sample matches until a later new time.
  if (!items || !objects || !surfaces) return;
  for (const auto &[key, chosen] : chosen_) {
    for (LWItemID item = items->first(LWI_OBJECT); item; item = items->next(item)) {
      // Every item that loads a file with this key, whatever its folder, gets its own copy of the
      // names, because samples are matched by surface name.
      if (objectKey(objects->filename(item)) != key) continue;
      NameSet &names = prepared_[item];
      for (LWSurfaceID surface : chosen) {
        if (const char *name = surfaces->name(surface)) names.insert(name);
      }
    }
  }
  prepareCover(*objects);
}

// Most objects lie wholly on chosen surfaces or wholly off them: their
// samples are then decided by a lookup, without a mesh query each.
void SurfaceObjectListFilter::prepareCover(const LWObjectInfo &objects) {
  cover_.clear();
  for (const auto &[item, names] : prepared_) {
    LWMeshInfo *mesh = objects.meshInfo(item, 0);
    // An object without mesh info counts as lying on no chosen surface; the mesh is destroyed once
    // its cover is known.
    const SurfaceCover cover = mesh ? surfaceCover(*mesh, names) : SurfaceCover::None;
    if (mesh) mesh->destroy(mesh);
    cover_.add(item, cover);
  }
  // ready is called once, after all items are added and before Matches looks any of them up.
  cover_.ready();
}

// Loaded names become surface ids of the first object whose file carries
// the key; keys that no object carries are dropped.
void SurfaceObjectListFilter::resolvePending() {
  const LWObjectFuncs *objects = sceneObjects_.globalPtr();
  const LWSurfaceFuncs *surfaces = surfaces_.globalPtr();
  // With a global missing, pending_ is kept for a later try.
  if (pending_.empty() || !objects || !surfaces) return;
  for (const auto &[key, names] : pending_) {
    for (int object = 0; object < objects->numObjects(); ++object) {
      const char *file = objects->filename(object);
      if (objectKey(file) != key) continue;
      // The host's id list for the file ends at a null id; a null list is skipped.
      for (LWSurfaceID *s = surfaces->byObject(file); s && *s; ++s) {
        const char *name = surfaces->name(*s);
        const bool wanted = name && std::any_of(names.begin(), names.end(), [&](const auto &n) {
                              return sameSurfaceName(n, name);
                            });
        if (wanted) chosen_[key].insert(*s);
      }
      // Only the first object carrying the key is read; other items with that key share its ids in
      // NewTime.
      break;
    }
  }
  // Keys that matched no object are dropped here along with the rest.
  pending_.clear();
}

LWError SurfaceObjectListFilter::LoadBlock(plexa::LoadState &state, LWID block) {
  // Other blocks are ignored, and loading never fails here.
  if (block == filter_blocks::kObject) readObject(state);
  return nullptr;
}

void SurfaceObjectListFilter::readObject(plexa::LoadState &state) {
  std::string key;
  bool named = false;
  while (const LWID block = state.findBlock(filter_blocks::kList)) {
    if (block == filter_blocks::kName) {
      // The key is read up to 1023 characters; a later name block within the same object replaces
      // it.
      state.readString(key, 1023);
      named = true;
    } else if (block == filter_blocks::kSurface && named) {
      std::string name;
      state.readString(name);
      pending_[key].insert(name);
    }
    state.endBlock();
  }
}

// What was loaded waits for the next new time and stays: a scene may hold
// a second FilterType or Filter block after the one that loaded it.
void SurfaceObjectListFilter::Reset() {
  // prepared_ and cover_ keep the last new time's tables until NewTime rebuilds them.
  chosen_.clear();
}

}  // namespace tessaline

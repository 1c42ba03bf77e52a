/*
 * Implements two surface filters: one matches surface names against a pattern, and one keeps an
 * explicit set of chosen names. On each NewTime the pattern is run once over the scene's surfaces
 * into matched_. prepareObjects then records which objects lie wholly on or wholly off those
 * surfaces. Matches decides a sample from that table and falls back to a per-sample polygon-tag
 * lookup only for objects not in it. The list filter saves one block per chosen name and passes
 * other blocks to the pattern filter.
 */
#include "selection/surface_name_filter.h"

#include <string_view>

#include "plexa/nodal_access.h"
#include "plexa/stored_text.h"
#include "selection/match_pattern.h"
#include "selection/name_picker.h"
#include "selection/selection_list.h"
#include "selection/selection_summary.h"
#include "selection/surface_entries.h"

namespace tessaline {
namespace {

constexpr int kListWidth = 300;

// Every surface of the scene in the host's order.
template <class Visit>
void forEachSurface(const LWSurfaceFuncs *surfaces, Visit visit) {
  if (!surfaces) return;
  // Walks the host's surface chain until first or next returns null. An unnamed surface is passed
  // as "", so visitors never get null.
  for (LWSurfaceID surface = surfaces->first(); surface; surface = surfaces->next(surface)) {
    const char *name = surfaces->name(surface);
    visit(surface, name ? name : "");
  }
}

}  // namespace

LWError SurfaceNameFilter::Save(plexa::SaveState &state) {
  // Only the pattern is saved, under the block that LoadBlock reads back.
  state.beginBlock(filter_blocks::ident(filter_blocks::kFilterString));
  state.writeString(filterString());
  state.endBlock();
  return nullptr;
}

void SurfaceNameFilter::PickDialog(plexa::XPanel &) {
  std::string pattern = filterString();
  NamePicker(&surfaces_).Pick("Pick Surface", pattern);
  setFilterString(pattern);
}

plexa::Reference<Filter> SurfaceNameFilter::Clone(FilterNode *owner) const {
  plexa::Reference<Filter> copy(new SurfaceNameFilter(*this));
  copy->SetOwner(owner);
  return copy;
}

bool SurfaceNameFilter::Matches(LWNodalAccess *access) const {
  // An empty matched_ rejects every sample before any lookup, as does a sample on no polygon.
  if (matched_.empty() || !plexa::shadedPolygon(access)) return false;
  // Objects wholly on or off the matched surfaces are decided by the table. Only objects that
  // prepareObjects left out, mixed ones or ones without a mesh, reach the per-sample lookup.
  if (const SurfaceCover *cover = objectCover_.find(plexa::shadedObject(access))) {
    return *cover == SurfaceCover::All;
  }
  const char *surface = sampleSurfaceName(objects_, access);
  return surface && matched_.find(std::string_view(surface)) != matched_.end();
}

void SurfaceNameFilter::NewTime(LWFrame, LWTime) {
  // Rebuilt every frame, so changes to the pattern or to the scene's surfaces apply from the next
  // frame.
  matched_.clear();
  forEachSurface(surfaces_.globalPtr(), [&](LWSurfaceID, const char *name) {
    // The name is copied into the set, so matched_ keeps no pointers into host memory.
    if (matchPattern(filterString(), name)) matched_.insert(name);
  });
  prepareObjects();
}

void SurfaceNameFilter::prepareObjects() {
  // Cleared before the early return, so the previous frame's cover never outlives an empty match.
  objectCover_.clear();
  const LWItemInfo *items = items_.globalPtr();
  const LWObjectInfo *objects = objects_.globalPtr();
  if (matched_.empty() || !items || !objects) return;
  for (LWItemID item = items->first(LWI_OBJECT); item; item = items->next(item)) {
    LWMeshInfo *mesh = objects->meshInfo(item, 0);
    if (!mesh) continue;
    // Each mesh view is closed right after its scan; none stays open here.
    const SurfaceCover cover = surfaceCover(*mesh, matched_);
    mesh->destroy(mesh);
    // Mixed objects are left out, so find returns null for them and Matches falls back to the
    // per-sample lookup.
    if (cover != SurfaceCover::Mixed) objectCover_.add(item, cover);
  }
  // Finishes the table after all adds, the same add-then-ready order that ObjectMeshes follows.
  objectCover_.ready();
}

std::vector<std::string> SurfaceNameFilter::sceneSurfaceNames() const {
  std::vector<std::string> names;
  // Several surfaces may share a name, one per object. seen keeps only the first of each, so the
  // count and the total are of distinct names.
  NameSet seen;
  forEachSurface(surfaces_.globalPtr(), [&](LWSurfaceID, const char *name) {
    if (seen.insert(name).second) names.push_back(name);
  });
  return names;
}

std::string SurfaceNameFilter::Selection() const {
  const std::vector<std::string> names = sceneSurfaceNames();
  std::vector<std::string> chosen;
  for (const std::string &name : names) {
    // A name counts as chosen when the pattern matches it, the same test NewTime uses.
    if (matchPattern(filterString(), name)) chosen.push_back(name);
  }
  return selectionSummary(chosen, names.size(), "surfaces");
}

std::string SurfaceSceneListFilter::Selection() const {
  const std::vector<std::string> names = sceneSurfaceNames();
  std::vector<std::string> chosen;
  for (const std::string &name : names) {
    // Saved names that are no longer in the scene are not counted.
    if (chosen_.count(name)) chosen.push_back(name);
  }
  return selectionSummary(chosen, names.size(), "surfaces");
}

void *SurfaceNameFilter::DataGet(std::uint32_t control) {
  if (control != kFilterStringControl) return nullptr;
  // The pointer is into the stored pattern and stays valid only until the pattern changes.
  return const_cast<char *>(filterString().c_str());
}

int SurfaceNameFilter::DataSet(std::uint32_t control, void *value) {
  if (control == kFilterStringControl && value) {
    const char *text = static_cast<const char *>(value);
    // Text the check refuses leaves the pattern unchanged; 1 is returned either way.
    if (plexa::acceptStoredText(text, "Filter")) setFilterString(text);
  }
  return 1;
}

LWError SurfaceNameFilter::LoadBlock(plexa::LoadState &state, LWID block) {
  // Blocks other than the pattern are skipped without an error.
  if (block == filter_blocks::kFilterString) {
    std::string pattern;
    state.readString(pattern);
    setFilterString(pattern);
  }
  return nullptr;
}

LWError SurfaceSceneListFilter::Save(plexa::SaveState &state) {
  // One block per name, so LoadBlock rebuilds the set by inserting each block's name.
  for (const std::string &name : chosen_) {
    state.beginBlock(filter_blocks::ident(filter_blocks::kSurface));
    state.writeString(name);
    state.endBlock();
  }
  return nullptr;
}

void SurfaceSceneListFilter::PickDialog(plexa::XPanel &) {
  const LWSurfaceFuncs *surfaces = surfaces_.globalPtr();
  SelectionList list;
  list.setListWidth(kListWidth);
  forEachSurface(surfaces, [&](LWSurfaceID surface, const char *name) {
    // A row starts Selected when its name is in chosen_, so same-named surfaces on different
    // objects all start there together.
    const bool chosen = chosen_.find(std::string_view(name)) != chosen_.end();
    list.add(EntryReference(new SurfaceEntry(surface, name, chosen)));
  });
  // Cancel, a closed window or a scene with no surfaces leaves chosen_ unchanged.
  if (list.Open("Select Surfaces") != 1) return;
  chosen_.clear();
  for (const EntryReference &entry : list.entries()) {
    // The cast holds because only SurfaceEntry rows were added. Names are read again from the host
    // by surface ID, and a surface whose name is now null is dropped.
    const char *name = surfaces->name(static_cast<const SurfaceEntry &>(*entry).surface());
    if (name) chosen_.insert(name);
  }
}

plexa::Reference<Filter> SurfaceSceneListFilter::Clone(FilterNode *owner) const {
  plexa::Reference<Filter> copy(new SurfaceSceneListFilter(*this));
  copy->SetOwner(owner);
  return copy;
}

LWError SurfaceSceneListFilter::LoadBlock(plexa::LoadState &state, LWID block) {
  // Other blocks go to the pattern filter, so a list filter also restores a saved pattern.
  if (block != filter_blocks::kSurface) return SurfaceNameFilter::LoadBlock(state, block);
  std::string name;
  state.readString(name);
  // A duplicate name collapses into the one already in the set.
  chosen_.insert(name);
  return nullptr;
}

void SurfaceSceneListFilter::Reset() {
  // Resets the base filter's state first, then drops the chosen names.
  SurfaceNameFilter::Reset();
  chosen_.clear();
}

}  // namespace tessaline

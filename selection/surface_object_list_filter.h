#ifndef TESSALINE_SELECTION_SURFACE_OBJECT_LIST_FILTER_H
#define TESSALINE_SELECTION_SURFACE_OBJECT_LIST_FILTER_H

// The Surface List (by Object) filter.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plexa/item_info.h"
#include "plexa/scene_wrappers.h"
#include "selection/filter.h"
#include "selection/item_table.h"
#include "selection/sample_surface.h"

namespace tessaline {

// "Surface List (by Object)": samples on surfaces the user picked per object
// file. A selection belongs to the file's name (its last path part), so
// every object item loading a file of that name, in whatever folder, shares
// it.
class SurfaceObjectListFilter : public Filter {
 public:
  using SurfaceIds = std::set<LWSurfaceID>;

  explicit SurfaceObjectListFilter(FilterNode *owner) { SetOwner(owner); }

  LWError Save(plexa::SaveState &state) override;
  void PickDialog(plexa::XPanel &panel) override;
  plexa::Reference<Filter> Clone(FilterNode *owner) const override;
  bool Matches(LWNodalAccess *access) const override;
  void NewTime(LWFrame frame, LWTime time) override;
  LWError LoadBlock(plexa::LoadState &state, LWID block) override;
  void Reset() override;
  std::string Selection() const override;

  // The name part of an object file's path, which keys a selection.
  static std::string objectKey(const char *fileName);

 private:
  void resolvePending();
  void readObject(plexa::LoadState &state);
  std::set<std::string> namesOf(const std::string &key) const;
  void prepareCover(const LWObjectInfo &objects);

  std::map<std::string, SurfaceIds> chosen_;
  // Per object item, the names of its chosen surfaces, as of the last new
  // time.
  std::map<LWItemID, NameSet> prepared_;
  // The same objects, in the same order, and how their polygons lie on
  // those surfaces.
  ItemTable<SurfaceCover> cover_;
  // Loaded selections, by surface name, until the scene's surfaces are
  // looked up.
  std::map<std::string, std::set<std::string>> pending_;
  plexa::LWSurface surfaces_;
  plexa::SceneObjects sceneObjects_;
  plexa::ObjectInfo objects_;
  plexa::ItemInfo items_;
};

}  // namespace tessaline

#endif

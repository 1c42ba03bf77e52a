#ifndef TESSALINE_SELECTION_SURFACE_NAME_FILTER_H
#define TESSALINE_SELECTION_SURFACE_NAME_FILTER_H

// The Surface Name and Surface List (by Scene) filters.

#include <string>
#include <utility>
#include <vector>

#include "plexa/item_info.h"
#include "plexa/scene_wrappers.h"
#include "selection/filter.h"
#include "selection/item_table.h"
#include "selection/sample_surface.h"

namespace tessaline {

// "Surface Name": samples on polygons of the surfaces whose names match the
// pattern. The pattern is matched against the scene's surface names at each
// new time; a sample's surface is then looked up exactly.
class SurfaceNameFilter : public Filter {
 public:
  explicit SurfaceNameFilter(FilterNode *owner) { SetOwner(owner); }

  LWError Save(plexa::SaveState &state) override;
  void PickDialog(plexa::XPanel &panel) override;
  plexa::Reference<Filter> Clone(FilterNode *owner) const override;
  bool Matches(LWNodalAccess *access) const override;
  void NewTime(LWFrame frame, LWTime time) override;
  void *DataGet(std::uint32_t control) override;
  int DataSet(std::uint32_t control, void *value) override;
  LWError LoadBlock(plexa::LoadState &state, LWID block) override;
  void Reset() override {
    matched_.clear();
    objectCover_.clear();
  }
  std::string Selection() const override;

 protected:
  // The scene's distinct surface names, in the host's order.
  std::vector<std::string> sceneSurfaceNames() const;
  // Finds, from matched_, the objects whose polygons all lie on matched
  // surfaces and those none of whose polygons do: their samples are then
  // decided without asking the host for the polygon's surface.
  void prepareObjects();

  NameSet matched_;
  plexa::SurfaceReference surfaces_;

 private:
  plexa::ObjectInfo objects_;
  plexa::ItemInfo items_;
  // Sorted by item; objects with polygons on both kinds of surface are not
  // listed.
  ItemTable<SurfaceCover> objectCover_;
};

// "Surface List (by Scene)": samples on any surface whose name the user
// picked, on whichever object.
class SurfaceSceneListFilter : public SurfaceNameFilter {
 public:
  using SurfaceNameFilter::SurfaceNameFilter;

  LWError Save(plexa::SaveState &state) override;
  void PickDialog(plexa::XPanel &panel) override;
  plexa::Reference<Filter> Clone(FilterNode *owner) const override;
  void NewTime(LWFrame frame, LWTime time) override {
    matched_ = chosen_;
    prepareObjects();
  }
  void *DataGet(std::uint32_t control) override { return nullptr; }
  int DataSet(std::uint32_t control, void *value) override { return 1; }
  LWError LoadBlock(plexa::LoadState &state, LWID block) override;
  void Reset() override;
  std::string Selection() const override;

 private:
  NameSet chosen_;
};

}  // namespace tessaline

#endif

#ifndef TESSALINE_SELECTION_OBJECT_FILTER_H
#define TESSALINE_SELECTION_OBJECT_FILTER_H

// The Object Name filter.

#include "plexa/scene_wrappers.h"
#include "selection/item_name_filter.h"

namespace tessaline {

// "Object Name": samples of every object item whose object's name matches
// the pattern. Items loading the same file are tested by the name of the
// scene's first object loaded from it, so clones go together.
class ObjectFilter : public ItemNameFilter {
 public:
  using ItemNameFilter::ItemNameFilter;

  void PickDialog(plexa::XPanel &panel) override;
  plexa::Reference<Filter> Clone(FilterNode *owner) const override;

 protected:
  std::vector<LWItemID> pickedItems() const override;

 private:
  plexa::SceneObjectReference objectList_;
  plexa::ObjectInfo objects_;
};

}  // namespace tessaline

#endif

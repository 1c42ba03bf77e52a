#include "selection/object_filter.h"

#include "selection/match_pattern.h"
#include "selection/name_picker.h"

namespace tessaline {

void ObjectFilter::PickDialog(plexa::XPanel &) {
  std::string pattern = filterString();
  NamePicker(&objectList_).Pick("Pick Object", pattern);
  setFilterString(pattern);
}

plexa::Reference<Filter> ObjectFilter::Clone(FilterNode *owner) const {
  plexa::Reference<Filter> copy(new ObjectFilter(*this));
  copy->SetOwner(owner);
  return copy;
}

std::vector<LWItemID> ObjectFilter::pickedItems() const {
  std::vector<LWItemID> picked;
  const LWItemInfo *items = items_.globalPtr();
  const LWObjectInfo *info = objects_.globalPtr();
  const LWObjectFuncs *scene = objectList_.globalPtr();
  if (!info || !scene) return picked;
  forEachObjectItem(items, [&](LWItemID item) {
    const int object = objectList_.indexOfFile(info->filename(item));
    const char *name = object >= 0 ? scene->userName(object) : nullptr;
    if (name && matchPattern(filterString(), name)) picked.push_back(item);
  });
  return picked;
}

}  // namespace tessaline

#include "selection/object_filter.h"

#include <string>
#include <unordered_map>

#include "plexa/host_words.h"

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

namespace {

// The name of the first of the scene's objects loaded from each file, as
// SceneObjects::indexOfFile would find it, in one pass over the objects
// (rather than one pass per item).
std::unordered_map<std::string, const char *> firstNameByFile(const LWObjectFuncs &scene) {
  std::unordered_map<std::string, const char *> names;
  const int count = scene.numObjects();
  auto add = [&](const char *(*fileOf)(int)) {
    for (int i = 0; i < count; ++i) {
      const char *file = fileOf(i);
      if (file) names.emplace(file, scene.userName(i));
    }
  };
  // In the modelling program reference names come first.
  if (plexa::isModeler()) add(scene.refName);
  add(scene.filename);
  return names;
}

}  // namespace

std::vector<LWItemID> ObjectFilter::pickedItems() const {
  std::vector<LWItemID> picked;
  const LWItemInfo *items = items_.globalPtr();
  const LWObjectInfo *info = objects_.globalPtr();
  const LWObjectFuncs *scene = objectList_.globalPtr();
  if (!info || !scene) return picked;
  const auto names = firstNameByFile(*scene);
  forEachObjectItem(items, [&](LWItemID item) {
    const char *file = info->filename(item);
    const auto found = file ? names.find(file) : names.end();
    const char *name = found != names.end() ? found->second : nullptr;
    if (name && matchPattern(filterString(), name)) picked.push_back(item);
  });
  return picked;
}

}  // namespace tessaline

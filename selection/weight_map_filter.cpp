#include "selection/weight_map_filter.h"

#include "plexa/item_info.h"
#include "plexa/nodal_access.h"
#include "selection/filter_node.h"
#include "selection/selection_summary.h"

namespace tessaline {
namespace {

constexpr double kDefaultThreshold = 0.5;
// Weight maps hold one value per point; room for a map that holds more.
constexpr int kMaxDimension = 4;

}  // namespace

WeightMapFilter::WeightMapFilter(FilterNode *owner) {
  WeightMapFilter::SetOwner(owner);
}

void WeightMapFilter::SetOwner(FilterNode *owner) {
  Filter::SetOwner(owner);
  if (!owner) return;
  input_ = owner->scalarInput("weightThreshold");
  parameter_ =
      std::make_unique<plexa::VParm>(LWVP_PERCENT, "Weight Threshold", owner->channelGroup());
  parameter_->setValues(0.0, &kDefaultThreshold);
  threshold_ = kDefaultThreshold;
}

LWError WeightMapFilter::Save(plexa::SaveState &state) {
  state.beginBlock(filter_blocks::ident(filter_blocks::kWeightMap));
  state.writeString(mapName_);
  state.endBlock();
  state.beginBlock(filter_blocks::ident(filter_blocks::kWeightThreshold), false);
  const LWError error = parameter_ ? parameter_->Save(state) : nullptr;
  state.endBlock();
  return error;
}

plexa::Reference<Filter> WeightMapFilter::Clone(FilterNode *owner) const {
  auto *copy = new WeightMapFilter(owner);
  plexa::Reference<Filter> held(copy);
  if (copy->parameter_ && parameter_) *copy->parameter_ = *parameter_;
  copy->threshold_ = threshold_;
  copy->time_ = time_;
  copy->mapName_ = mapName_;
  copy->popupIndex_ = popupIndex_;
  return held;
}

bool WeightMapFilter::Matches(LWNodalAccess *access) const {
  if (mapName_.empty()) return false;
  const plexa::SamplePlace place = plexa::shadedPlace(access);
  if (!place.polygon) return false;
  double sum = 0.0;
  bool found;
  if (meshesReady_) {
    LWMeshInfo *mesh = meshes_.find(place.object);
    found = mesh && weightAt(*mesh, place, sum);
  } else {
    found = weightFromNewMesh(place, sum);
  }
  if (!found) return false;
  double threshold = threshold_;
  if (input_) input_->evaluate(access, &threshold);
  return threshold <= sum;
}

namespace {

// Selects the map on the mesh; false when the mesh does not carry it as a
// map of one to kMaxDimension values.
bool selectMap(LWMeshInfo &mesh, const std::string &name) {
  void *map = mesh.pntVLookup(&mesh, LWVMAP_WGHT, name.c_str());
  const int dimension = map ? mesh.pntVSelect(&mesh, map) : 0;
  return dimension >= 1 && dimension <= kMaxDimension;
}

}  // namespace

bool WeightMapFilter::weightFromNewMesh(const plexa::SamplePlace &place, double &sum) const {
  const LWObjectInfo *objects = objects_.globalPtr();
  LWMeshInfo *mesh = objects ? objects->meshInfo(place.object, 0) : nullptr;
  if (!mesh) return false;
  const bool found = selectMap(*mesh, mapName_) && weightAt(*mesh, place, sum);
  mesh->destroy(mesh);
  return found;
}

void WeightMapFilter::prepareMeshes() {
  meshes_.clear();
  meshesReady_ = false;
  const plexa::ItemInfo itemInfo;
  const LWItemInfo *items = itemInfo.globalPtr();
  const LWObjectInfo *objects = objects_.globalPtr();
  if (!items || !objects) return;
  if (!mapName_.empty()) {
    for (LWItemID item = items->first(LWI_OBJECT); item; item = items->next(item)) {
      LWMeshInfo *mesh = objects->meshInfo(item, 0);
      if (!mesh) continue;
      if (selectMap(*mesh, mapName_)) {
        meshes_.keep(item, mesh);
      } else {
        mesh->destroy(mesh);
      }
    }
  }
  meshes_.ready();
  meshesReady_ = true;
}

void WeightMapFilter::setMapName(std::string name) {
  if (name == mapName_) return;
  mapName_ = std::move(name);
  // The kept meshes have the old map selected.
  meshes_.clear();
  meshesReady_ = false;
}

// The map's values at the points around the sample, weighted. Every point
// must have a value (on this polygon, or else its own); slots the host
// leaves without a point take no part.
// The sum is kept in a local: through `sum` it would be stored and read
// again around every call to the host.
bool WeightMapFilter::weightAt(LWMeshInfo &mesh, const plexa::SamplePlace &place,
                               double &sum) const {
  const auto pointValue = mesh.pntVPGet;
  const auto ownValue = mesh.pntVGet;
  double total = sum;
  bool any = false;
  for (int k = 0; k < 4; ++k) {
    const LWPntID point = place.points[k];
    if (!point) continue;
    float values[kMaxDimension] = {};
    if (!pointValue(&mesh, point, place.polygon, values) && !ownValue(&mesh, point, values)) {
      return false;
    }
    total += static_cast<double>(values[0]) * place.weights[k];
    any = true;
  }
  sum = total;
  return any;
}

std::string WeightMapFilter::Selection() const {
  const plexa::ItemInfo itemInfo;
  const LWItemInfo *items = itemInfo.globalPtr();
  const LWObjectInfo *objects = objects_.globalPtr();
  if (!items || !objects) return {};
  std::vector<std::string> carrying;
  std::size_t total = 0;
  for (LWItemID item = items->first(LWI_OBJECT); item != LWITEM_NULL; item = items->next(item)) {
    LWMeshInfo *mesh = objects->meshInfo(item, 0);
    if (!mesh) continue;  // a null: no points to carry a map
    ++total;
    const bool carries =
        !mapName_.empty() && mesh->pntVLookup(mesh, LWVMAP_WGHT, mapName_.c_str()) != nullptr;
    mesh->destroy(mesh);
    const char *name = items->name(item);
    if (carries) carrying.push_back(name ? name : "");
  }
  return selectionSummary(carrying, total, "objects carry the map");
}

void WeightMapFilter::NewTime(LWFrame, LWTime time) {
  time_ = time;
  if (parameter_) threshold_ = parameter_->value(time);
  prepareMeshes();
}

// The threshold's control is an envelope control: it is handed the
// parameter itself and edits its value and envelope through the host, so
// the filter never sees a plain number for it.
void *WeightMapFilter::DataGet(std::uint32_t control) {
  if (control == kWeightMapControl) {
    popupIndex_ = popupIndex();
    return &popupIndex_;
  }
  if (control != kWeightThresholdControl || !parameter_) return nullptr;
  if (input_ && input_->isConnected()) return nullptr;
  return parameter_->id();
}

int WeightMapFilter::DataSet(std::uint32_t control, void *value) {
  if (!value) return 1;
  if (control == kWeightMapControl) {
    popupIndex_ = *static_cast<const int *>(value);
    const LWObjectFuncs *scene = sceneObjects_.globalPtr();
    const char *name =
        popupIndex_ > 0 && scene ? scene->vmapName(LWVMAP_WGHT, popupIndex_ - 1) : nullptr;
    setMapName(name ? name : "");
  }
  return 1;
}

// The map's place in the scene's list of weight maps, counted from 1; 0
// ("(none)") for no map or a name no map of the scene has.
int WeightMapFilter::popupIndex() const {
  const LWObjectFuncs *scene = sceneObjects_.globalPtr();
  if (mapName_.empty() || !scene) return 0;
  const int count = scene->numVMaps(LWVMAP_WGHT);
  for (int i = 0; i < count; ++i) {
    const char *name = scene->vmapName(LWVMAP_WGHT, i);
    if (name && mapName_ == name) return i + 1;
  }
  return 0;
}

LWError WeightMapFilter::LoadBlock(plexa::LoadState &state, LWID block) {
  if (block == filter_blocks::kWeightMap) {
    std::string name;
    state.readString(name);
    setMapName(std::move(name));
  } else if (block == filter_blocks::kWeightThreshold && parameter_) {
    const LWError error = parameter_->Load(state);
    threshold_ = parameter_->value(time_);
    return error;
  }
  return nullptr;
}

}  // namespace tessaline

#ifndef TESSALINE_SELECTION_WEIGHT_MAP_FILTER_H
#define TESSALINE_SELECTION_WEIGHT_MAP_FILTER_H

// The Weight Map Value filter.

#include <memory>
#include <string>

#include "plexa/nodal_access.h"
#include "plexa/node.h"
#include "plexa/scene_wrappers.h"
#include "plexa/vparm.h"
#include "selection/filter.h"
#include "selection/object_meshes.h"

namespace tessaline {

// "Weight Map Value": samples where a weight map, interpolated over the
// points around the sample, reaches a threshold. The threshold is an
// animatable percentage of the node's panel, or comes per sample from the
// node's "weightThreshold" input when that is connected.
//
// The filter adds the input to its node and takes it away again when it
// goes, so a node always shows exactly one.
class WeightMapFilter : public Filter {
 public:
  explicit WeightMapFilter(FilterNode *owner);

  // Makes the input and the threshold parameter on the new owner.
  void SetOwner(FilterNode *owner) override;
  LWError Save(plexa::SaveState &state) override;
  plexa::Reference<Filter> Clone(FilterNode *owner) const override;
  bool Matches(LWNodalAccess *access) const override;
  void NewTime(LWFrame frame, LWTime time) override;
  void *DataGet(std::uint32_t control) override;
  int DataSet(std::uint32_t control, void *value) override;
  LWError LoadBlock(plexa::LoadState &state, LWID block) override;
  // The objects that carry the chosen map.
  std::string Selection() const override;

 private:
  // The map's value at the sample, from a mesh on which the map is selected.
  bool weightAt(LWMeshInfo &mesh, const plexa::SamplePlace &place, double &sum) const;
  // The same from a mesh opened for the sample.
  bool weightFromNewMesh(const plexa::SamplePlace &place, double &sum) const;
  // Opens, for the frame, the mesh of every object that carries the map,
  // with the map selected.
  void prepareMeshes();
  void setMapName(std::string name);
  int popupIndex() const;

  std::unique_ptr<plexa::VParm> parameter_;
  std::string mapName_;
  int popupIndex_ = 0;
  std::unique_ptr<plexa::LWNodeInput> input_;
  double threshold_ = 0.5;
  LWTime time_ = 0.0;
  plexa::ObjectInfo objects_;
  plexa::SceneObjects sceneObjects_;
  // Opened in new time for mapName_; until then (or after the map changes)
  // every sample opens its own mesh.
  ObjectMeshes meshes_;
  bool meshesReady_ = false;
};

}  // namespace tessaline

#endif

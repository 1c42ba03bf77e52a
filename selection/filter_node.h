#ifndef TESSALINE_SELECTION_FILTER_NODE_H
#define TESSALINE_SELECTION_FILTER_NODE_H

// The Filter node.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "plexa/scene_wrappers.h"
#include "presets/panel_node.h"
#include "selection/filter.h"

namespace tessaline {

// Passes on its "new" inputs for the samples that match the filter chosen
// on its panel and its "base" inputs for the others; the decision itself
// is the "Logic" output, and may be combined with a "Logic" input and
// inverted first. The node holds one filter of every kind, so switching
// kinds on the panel loses no settings; only the current one is prepared,
// used and saved.
class FilterNode final : public PanelNode {
 public:
  static constexpr plexa::ServerDeclaration kServer{"veskFilter", "Filter", "vesk/Selection"};

  enum LogicOperation : std::uint32_t { kNoLogic = 0, kAnd = 1, kOr = 2, kXor = 3 };

  FilterNode(void *priv, void *context);
  // The host's copy: settings and a copy of every filter.
  virtual FilterNode &operator=(const FilterNode &other);

  void Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) override;
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;
  const LWItemID *UseItems() override;
  void ChangeID(const LWItemID *pairs) override;
  LWError NewTime(LWFrame frame, LWTime time) override;
  void *Get(std::uint32_t valueId) override;
  int Set(std::uint32_t valueId, void *value) override;
  void ButtonClick(std::uint32_t controlId) override;
  int Interface(int version, LWInterface *local, void *serverData) override;

 private:
  // The "Filter by" popup lists the kinds in an order of its own.
  static std::int32_t typeOfPopupIndex(int index);
  static int popupIndexOfType(std::uint32_t type);
  bool selectCurrentFilter();
  void makeFilters();
  bool matches(LWNodalAccess *access) const;
  void pass(const plexa::LWNodeInput &input, const plexa::LWNodeOutput &output,
            LWNodalAccess *access, NodeValue value) const;

  plexa::VMapCallbacks weightMaps_{LWVMAP_WGHT, true};
  std::map<std::int32_t, plexa::Reference<Filter>> filters_;
  plexa::Reference<Filter> current_;

  std::unique_ptr<plexa::LWNodeInput> logicIn_;
  std::unique_ptr<plexa::LWNodeInput> baseVector_;
  std::unique_ptr<plexa::LWNodeInput> baseColour_;
  std::unique_ptr<plexa::LWNodeInput> baseScalar_;
  std::unique_ptr<plexa::LWNodeInput> baseMaterial_;
  std::unique_ptr<plexa::LWNodeInput> newVector_;
  std::unique_ptr<plexa::LWNodeInput> newColour_;
  std::unique_ptr<plexa::LWNodeInput> newScalar_;
  std::unique_ptr<plexa::LWNodeInput> newMaterial_;
  std::unique_ptr<plexa::LWNodeInput> invertIn_;
  std::unique_ptr<plexa::LWNodeOutput> logicOut_;
  std::unique_ptr<plexa::LWNodeOutput> vectorOut_;
  std::unique_ptr<plexa::LWNodeOutput> colourOut_;
  std::unique_ptr<plexa::LWNodeOutput> scalarOut_;
  std::unique_ptr<plexa::LWNodeOutput> materialOut_;

  std::uint32_t logicOperation_ = kNoLogic;
  std::uint32_t filterType_ = kNoFilter;
  bool invert_ = false;
  bool passThrough_ = false;
  std::vector<LWItemID> usedItems_;
};

}  // namespace tessaline

#endif

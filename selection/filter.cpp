/*
 * Shared by every filter kind: the table of block ids their settings use, the lookup of one entry,
 * and the default load, pick and panel-value behaviour the kinds inherit.
 */
#include "selection/filter.h"

namespace tessaline {
namespace filter_blocks {

const LWBlockIdent kList[9] = {
    {kFilterString, "FilterString"},
    {kIncludeChildren, "IncludeChildren"},
    {kWeightMap, "WeightMap"},
    {kWeightThreshold, "WeightThreshold"},
    {kItems, "Items"},
    {kSurface, "Surface"},
    {kObject, "Object"},
    {kName, "Name"},
    {0, nullptr},
};

const LWBlockIdent &ident(LWID id) {
  for (const LWBlockIdent &entry : kList) {
    if (entry.id == id) return entry;
  }
  // Falls back to the {0, nullptr} terminator, so callers always get a reference into the table,
  // even for an unknown id.
  return kList[8];
}

}  // namespace filter_blocks

LWError Filter::Load(plexa::LoadState &state) {
  Reset();
  LWError result = nullptr;
  while (const LWID block = state.findBlock(filter_blocks::kList)) {
    result = LoadBlock(state, block);
    state.endBlock();
  }
  return result;
}

void Filter::Pick(plexa::XPanel &panel) {
  PickDialog(panel);
  panel.setValue(kFilterStringControl, filterString_.c_str());
}

void *Filter::DataGet(std::uint32_t) {
  return nullptr;
}

int Filter::DataSet(std::uint32_t, void *) {
  return 1;
}

}  // namespace tessaline

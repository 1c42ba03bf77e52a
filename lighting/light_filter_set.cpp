/*
 * Holds one filter per kind in a map keyed by the kind number, and keeps current_ pointing at the
 * entry for type_. It selects that entry again whenever the kind or the map changes. Calls from
 * the node and panel go to the current filter, except changeID, which reaches every filter.
 */
#include "lighting/light_filter_set.h"

namespace tessaline {

const LWBlockIdent LightFilterSet::kFilterTypeBlock = {LWID_('F', 'T', 'Y', 'P'), "FilterType"};
const LWBlockIdent LightFilterSet::kFilterBlock = {LWID_('F', 'L', 'T', 'R'), "Filter"};

LightFilterSet::LightFilterSet() {
  // Kind 0 (none) gets no entry, so selecting it leaves current_ null.
  filters_[kLightListFilter] = new LightListFilter;
  filters_[kLightNameFilter] = new LightNameFilter;
  filters_[kLightCommentFilter] = new LightCommentFilter;
}

LightFilterSet &LightFilterSet::operator=(const LightFilterSet &other) {
  if (this == &other) return *this;
  // The clones replace this set's references, so current_ must be selected again to point at the
  // new filter.
  for (const auto &[type, filter] : other.filters_) filters_[type] = filter->Clone();
  type_ = other.type_;
  select();
  return *this;
}

void LightFilterSet::setType(std::int32_t type) {
  type_ = type;
  select();
}

const LightFilter *LightFilterSet::filter(LightFilterType type) const {
  const auto found = filters_.find(type);
  return found == filters_.end() ? nullptr : found->second.get();
}

void LightFilterSet::select() {
  const auto found = filters_.find(type_);
  current_ = found == filters_.end() ? plexa::Reference<LightFilter>() : found->second;
}

void LightFilterSet::update() {
  // Called before each frame; when the kind is none, nothing is prepared.
  if (current_) current_->Update();
}

void LightFilterSet::pick(plexa::XPanel &panel) {
  select();
  if (current_) current_->Pick(panel);
}

void *LightFilterSet::dataGet(std::uint32_t control) const {
  return current_ ? current_->DataGet(control) : nullptr;
}

int LightFilterSet::dataSet(std::uint32_t control, void *value) {
  return current_ ? current_->DataSet(control, value) : 1;
}

void LightFilterSet::useItems(LightSet &items) const {
  if (current_) current_->UseItems(items);
}

// Every filter hears of it, not only the current one: a list chosen again
// later must still name the lights it was given.
void LightFilterSet::changeID(const LWItemID *pairs) {
  const plexa::ItemIdMap ids = plexa::itemIdMap(pairs);
  for (const auto &entry : filters_) entry.second->ChangeID(ids);
}

void LightFilterSet::save(plexa::SaveState &state) {
  select();
  const auto type = static_cast<std::uint32_t>(type_);
  state.beginBlock(kFilterTypeBlock);
  state.writeU4(&type);
  state.endBlock();
  if (!current_) return;
  state.beginBlock(kFilterBlock, false);
  current_->Save(state);
  state.endBlock();
}

LWError LightFilterSet::loadBlock(plexa::LoadState &state, LWID block) {
  if (block == kFilterTypeBlock.id) {
    std::uint32_t type = 0;
    // The kind changes only when readU4 reports one value read.
    if (state.readU4(&type) == 1) setType(static_cast<std::int32_t>(type));
  } else if (block == kFilterBlock.id && current_) {
    return current_->Load(state);
  }
  return nullptr;
}

}  // namespace tessaline

/*
 * Implements the three light filter kinds. Each keeps a user setting (a pattern, or a set of light
 * ids). In Update, each walks the scene's lights to rebuild the admitted set that the render
 * threads read. Load clears that set, so a freshly loaded filter admits nothing until the next
 * Update. The comment kind reuses the name kind's storage, saving and panel handling, and changes
 * only what Update matches.
 */
#include "lighting/light_filter.h"

#include "plexa/item.h"
#include "plexa/stored_text.h"
#include "selection/filter.h"
#include "selection/match_pattern.h"
#include "selection/name_picker.h"
#include "selection/selection_entry.h"
#include "selection/selection_list.h"

namespace tessaline {
namespace {

// Block lists for findBlock, each ended by a zero entry; Save writes the first entry on its own.
const LWBlockIdent kStringBlocks[] = {{filter_blocks::kFilterString, "FilterString"}, {0, nullptr}};
const LWBlockIdent kItemBlocks[] = {{filter_blocks::kItems, "Items"}, {0, nullptr}};

}  // namespace

// The kind's dialog runs first, so the panel's Filter field then shows whatever string the dialog
// left behind.
void LightFilter::Pick(plexa::XPanel &panel) {
  PickDialog(panel);
  panel.setValue(kLightFilterStringControl, filterString_.c_str());
}

void LightNameFilter::PickDialog(plexa::XPanel &) {
  std::string pattern = filterString();
  NamePicker(&lightNames_).Pick("Pick Light Name", pattern);
  setFilterString(std::move(pattern));
}

LWError LightNameFilter::Load(plexa::LoadState &state) {
  // Stale admitted lights are dropped, and each FilterString block replaces the pattern, so the
  // last one read wins.
  admittedLights().clear();
  while (state.findBlock(kStringBlocks)) {
    std::string text;
    state.readString(text);
    setFilterString(std::move(text));
    state.endBlock();
  }
  return nullptr;
}

LWError LightNameFilter::Save(plexa::SaveState &state) {
  state.beginBlock(kStringBlocks[0]);
  state.writeString(filterString());
  state.endBlock();
  return nullptr;
}

plexa::Reference<LightFilter> LightNameFilter::Clone() const {
  return plexa::Reference<LightFilter>(new LightNameFilter(*this));
}

void LightNameFilter::Update() {
  admittedLights().clear();
  forEachLight([&](const LWItemInfo &info, LWItemID light) {
    // A light without a name is matched as the empty string.
    const char *name = info.name(light);
    if (matchPattern(filterString(), name ? name : "")) admittedLights().insert(light);
  });
}

void *LightNameFilter::DataGet(std::uint32_t control) {
  if (control != kLightFilterStringControl) return nullptr;
  // Points into the stored pattern and stays valid until the pattern next changes.
  return const_cast<char *>(filterString().c_str());
}

int LightNameFilter::DataSet(std::uint32_t control, void *value) {
  if (control == kLightFilterStringControl && value) {
    const char *text = static_cast<const char *>(value);
    // Text the check refuses is dropped without notice; 1 is returned either way.
    if (plexa::acceptStoredText(text, "Filter")) setFilterString(text);
  }
  return 1;
}

plexa::Reference<LightFilter> LightCommentFilter::Clone() const {
  return plexa::Reference<LightFilter>(new LightCommentFilter(*this));
}

void LightCommentFilter::Update() {
  admittedLights().clear();
  forEachLight([&](const LWItemInfo &info, LWItemID light) {
    // Comment lines are numbered from 1 and end at the first null. The first matching line admits
    // the light, and each return ends only this light's scan, not the walk over the scene.
    for (int number = 1;; ++number) {
      const char *line = info.tag(light, number);
      if (!line) return;
      if (matchPattern(filterString(), line)) {
        admittedLights().insert(light);
        return;
      }
    }
  });
}

void LightListFilter::PickDialog(plexa::XPanel &) {
  SelectionList list;
  list.setListWidth(300);
  forEachLight([&](const LWItemInfo &info, LWItemID light) {
    // Lights already in the list start out chosen.
    list.add(EntryReference(
        new ItemEntry(light, ItemEntry::nameOf(&info, light), items_.count(light) != 0)));
  });
  // Anything but Ok leaves the list as it was.
  if (list.Open("Select Lights") != 1) return;
  items_.clear();
  for (const EntryReference &entry : list.entries()) {
    items_.insert(static_cast<const ItemEntry &>(*entry).item());
  }
}

LWError LightListFilter::Load(plexa::LoadState &state) {
  admittedLights().clear();
  items_.clear();
  while (state.findBlock(kItemBlocks)) {
    // Older scenes stored these references with the object type; the list
    // only ever holds lights, so look among the lights whatever was stored.
    plexa::LWItem item;
    item.LoadAs(state, LWI_LIGHT);
    // A reference that names no item would end the host's used-item list.
    if (item.id() != LWITEM_NULL) items_.insert(item.id());
    state.endBlock();
  }
  return nullptr;
}

LWError LightListFilter::Save(plexa::SaveState &state) {
  for (LWItemID id : items_) {
    state.beginBlock(kItemBlocks[0], false);
    // One Items block per light, in the set's order.
    plexa::LWItem(id, LWI_LIGHT).Save(state);
    state.endBlock();
  }
  return nullptr;
}

plexa::Reference<LightFilter> LightListFilter::Clone() const {
  return plexa::Reference<LightFilter>(new LightListFilter(*this));
}

void LightListFilter::Update() {
  // The chosen ids are admitted as stored, without being checked against the scene.
  admittedLights() = items_;
}

void LightListFilter::UseItems(LightSet &items) const {
  // A deleted light's entry (id 0) would end the host's array early.
  for (LWItemID id : items_) {
    if (id != LWITEM_NULL) items.insert(id);
  }
}

// Built anew and swapped in, so that an id renumbered onto another listed id
// leaves one entry.
void LightListFilter::ChangeID(const plexa::ItemIdMap &ids) {
  LightSet changed;
  for (LWItemID id : items_) {
    const auto found = ids.find(id);
    // Ids the map does not mention are kept as they are.
    changed.insert(found == ids.end() ? id : found->second);
  }
  items_.swap(changed);
}

}  // namespace tessaline

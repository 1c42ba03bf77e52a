#ifndef TESSALINE_LIGHTING_LIGHT_FILTER_H
#define TESSALINE_LIGHTING_LIGHT_FILTER_H

// Light filters: which of the scene's lights a light group admits, one class per filter kind.

#include <cstdint>
#include <set>
#include <string>

#include <lwsdk/types.h>

#include "plexa/item.h"
#include "plexa/item_info.h"
#include "plexa/reference.h"
#include "plexa/scene_wrappers.h"
#include "plexa/storeable.h"
#include "plexa/xpanel.h"

namespace tessaline {

// The numbers under which light groups file and save their filter kinds.
enum LightFilterType : std::int32_t {
  kNoLightFilter = 0,
  kLightListFilter = 1,
  kLightNameFilter = 2,
  kLightCommentFilter = 3,
};

// The panel control that shows a light filter's string.
inline constexpr std::uint32_t kLightFilterStringControl = 0x9003;

using LightSet = std::set<LWItemID>;

// Which of the scene's lights belong to a light group. Update turns the
// user's setting into `activeLights` before each frame; during the frame the
// render threads only look lights up in it.
class LightFilter : public plexa::Storeable, public plexa::ReferenceCounted {
 public:
  // The user's Pick button: the kind's dialog, then the filter string shown
  // in the panel's "Filter" field.
  virtual void Pick(plexa::XPanel &panel);
  virtual void PickDialog(plexa::XPanel &panel) {}
  ~LightFilter() override = default;
  // A new filter with the same settings and lights, held by nobody yet.
  virtual plexa::Reference<LightFilter> Clone() const = 0;
  virtual void Update() = 0;
  // The "Filter" field's text, or null for a kind that has none.
  virtual void *DataGet(std::uint32_t control) { return nullptr; }
  // Stores the "Filter" field's text. Returns 1.
  virtual int DataSet(std::uint32_t control, void *value) { return 1; }
  // Adds the lights the settings name.
  virtual void UseItems(LightSet &items) const {}
  // The host renumbered items.
  virtual void ChangeID(const plexa::ItemIdMap &ids) {}

  const std::string &filterString() const { return filterString_; }
  void setFilterString(std::string text) { filterString_ = std::move(text); }
  const LightSet &activeLights() const { return activeLights_; }

 protected:
  LightFilter() = default;
  LightFilter(const LightFilter &other)
      : plexa::ReferenceCounted(other),
        filterString_(other.filterString_),
        activeLights_(other.activeLights_) {}
  LightFilter &operator=(const LightFilter &) = delete;

  LightSet &admittedLights() { return activeLights_; }
  // Calls `visit(id)` for every light of the scene, in the host's order.
  template <class Visit>
  void forEachLight(Visit visit) const {
    const plexa::ItemInfo items;
    const LWItemInfo *info = items.globalPtr();
    if (!info) return;
    for (LWItemID light = info->first(LWI_LIGHT); light != LWITEM_NULL; light = info->next(light)) {
      visit(*info, light);
    }
  }

 private:
  std::string filterString_;
  LightSet activeLights_;
};

// The lights whose names match a pattern.
class LightNameFilter : public LightFilter {
 public:
  // "Pick Light Name": a light's name replaces the pattern or is added to it.
  void PickDialog(plexa::XPanel &panel) override;
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;
  plexa::Reference<LightFilter> Clone() const override;
  void Update() override;
  void *DataGet(std::uint32_t control) override;
  int DataSet(std::uint32_t control, void *value) override;

 private:
  // The names the pick dialog offers: the scene's lights after "(none)".
  plexa::LWItemCallback lightNames_{LWI_LIGHT, true};
};

// The lights one of whose comment lines matches a pattern.
class LightCommentFilter : public LightNameFilter {
 public:
  plexa::Reference<LightFilter> Clone() const override;
  void Update() override;
};

// The lights the user chose one by one.
class LightListFilter : public LightFilter {
 public:
  // "Select Lights": the scene's lights in two lists, the chosen ones on
  // the selected side; Ok makes that side the list.
  void PickDialog(plexa::XPanel &panel) override;
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override;
  plexa::Reference<LightFilter> Clone() const override;
  void Update() override;
  void UseItems(LightSet &items) const override;
  void ChangeID(const plexa::ItemIdMap &ids) override;

  const LightSet &items() const { return items_; }
  void setItems(LightSet items) { items_ = std::move(items); }

 private:
  LightSet items_;
};

}  // namespace tessaline

#endif

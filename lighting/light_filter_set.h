#ifndef TESSALINE_LIGHTING_LIGHT_FILTER_SET_H
#define TESSALINE_LIGHTING_LIGHT_FILTER_SET_H

// The set of light filters a light group holds, one per kind.

#include <cstdint>
#include <map>

#include <lwsdk/io.h>

#include "lighting/light_filter.h"

namespace tessaline {

// What a light group holds: one filter of each kind, the kind chosen in
// its "Filter by" popup, and that kind's filter as the current one.
class LightFilterSet {
 public:
  static const LWBlockIdent kFilterTypeBlock;  // FTYP "FilterType"
  static const LWBlockIdent kFilterBlock;      // FLTR "Filter"

  LightFilterSet();
  // Clones of the other set's filters, and its kind.
  LightFilterSet &operator=(const LightFilterSet &other);
  LightFilterSet(const LightFilterSet &) = delete;

  std::int32_t type() const { return type_; }
  // Chooses a kind (any number; those without a filter select none).
  void setType(std::int32_t type);
  // The current filter, or null for "none".
  LightFilter *current() const { return current_.get(); }
  const LightFilter *filter(LightFilterType type) const;

  // The current filter's admitted lights, from the scene as it is now.
  void update();
  void pick(plexa::XPanel &panel);
  void *dataGet(std::uint32_t control) const;
  int dataSet(std::uint32_t control, void *value);
  void useItems(LightSet &items) const;
  void changeID(const LWItemID *pairs);

  // The FTYP block; then an FLTR block with the current filter, if any.
  void save(plexa::SaveState &state);
  // One FTYP block (the kind, selected at once) or FLTR block (the current
  // filter's settings; skipped without one).
  LWError loadBlock(plexa::LoadState &state, LWID block);

 private:
  void select();

  std::map<std::int32_t, plexa::Reference<LightFilter>> filters_;
  std::int32_t type_ = kNoLightFilter;
  plexa::Reference<LightFilter> current_;
};

}  // namespace tessaline

#endif

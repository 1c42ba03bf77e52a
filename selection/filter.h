#ifndef TESSALINE_SELECTION_FILTER_H
#define TESSALINE_SELECTION_FILTER_H

// The base of the Filter node's filter kinds and the blocks their settings are saved in.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <lwsdk/io.h>
#include <lwsdk/types.h>

#include "plexa/item.h"
#include "plexa/reference.h"
#include "plexa/storeable.h"
#include "plexa/xpanel.h"

namespace tessaline {

class FilterNode;

// The kinds of filter a Filter node offers, by the ids scenes store.
enum FilterType : std::int32_t {
  kNoFilter = 0,
  kSurfaceNameFilter = 1,
  kItemNameFilter = 2,
  kObjectNameFilter = 3,
  kWeightMapFilter = 4,
  kItemCommentFilter = 5,
  kSurfaceObjectListFilter = 6,
  kSurfaceSceneListFilter = 7,
  kItemListFilter = 8,
};

// The blocks of every filter kind's saved settings.
namespace filter_blocks {
inline constexpr LWID kFilterString = LWID_('F', 'T', 'S', 'T');
inline constexpr LWID kIncludeChildren = LWID_('F', 'C', 'H', 'I');
inline constexpr LWID kWeightMap = LWID_('W', 'M', 'A', 'P');
inline constexpr LWID kWeightThreshold = LWID_('W', 'T', 'H', 'R');
inline constexpr LWID kItems = LWID_('I', 'T', 'M', 'S');
inline constexpr LWID kSurface = LWID_('S', 'R', 'F', 'S');
inline constexpr LWID kObject = LWID_('O', 'B', 'J', 'T');
inline constexpr LWID kName = LWID_('N', 'A', 'M', 'E');
// All of them, in this order, ending with the empty entry.
extern const LWBlockIdent kList[9];
// The entry of one id (the empty entry for an unknown one).
const LWBlockIdent &ident(LWID id);
}  // namespace filter_blocks

// The Filter node's panel controls that filters show values in.
inline constexpr std::uint32_t kFilterStringControl = 0x9004;
inline constexpr std::uint32_t kIncludeChildrenControl = 0x9005;
inline constexpr std::uint32_t kWeightThresholdControl = 0x900D;
inline constexpr std::uint32_t kWeightMapControl = 0x900E;

// One way of choosing samples (by surface name, by a list of items, ...).
// A Filter node holds one of each kind and asks the current one, per sample,
// whether the sample belongs to the chosen set. What a kind needs of the
// scene it prepares in NewTime on the main thread; Matches only reads that,
// so the render threads share a filter without locks.
class Filter : public plexa::Storeable, public plexa::ReferenceCounted {
 public:
  // Resets, then reads every filter block inside the current block through
  // LoadBlock. Returns what the last LoadBlock returned.
  LWError Load(plexa::LoadState &state) override;
  LWError Save(plexa::SaveState &state) override = 0;

  // The node that holds this filter (not owned).
  virtual void SetOwner(FilterNode *owner) { owner_ = owner; }
  // The user's Pick button: the kind's dialog, then the string it left in
  // the panel's "Filter" control.
  virtual void Pick(plexa::XPanel &panel);
  virtual void PickDialog(plexa::XPanel &panel) {}
  ~Filter() override = default;
  // A new filter of the same kind, with the same settings and prepared
  // state, held by `owner`.
  virtual plexa::Reference<Filter> Clone(FilterNode *owner) const = 0;
  // Whether the sample belongs to the chosen set. Render threads.
  virtual bool Matches(LWNodalAccess *access) const = 0;
  // Prepares what Matches needs from the scene as it is at this frame.
  virtual void NewTime(LWFrame frame, LWTime time) = 0;
  // The value a panel control of this filter shows, or null.
  virtual void *DataGet(std::uint32_t control);
  // Stores a panel value. Returns 1.
  virtual int DataSet(std::uint32_t control, void *value);
  // Reads one block of this kind's format.
  virtual LWError LoadBlock(plexa::LoadState &state, LWID block) = 0;
  // Forgets the selection and prepared state a load is about to refill.
  virtual void Reset() {}
  // What the current settings select in the scene as it is now, for the
  // panel ("3 of 12 surfaces: ..."); "" for a kind with nothing to show.
  // Main thread, when the panel asks: reads the scene afresh and changes
  // nothing the render threads read.
  virtual std::string Selection() const { return {}; }
  // Adds the items this filter refers to.
  virtual void UseItems(std::set<LWItemID> &items) const {}
  // The host renumbered items: each old id maps to its new one.
  virtual void ChangeID(const plexa::ItemIdMap &ids) {}

  FilterNode *owner() const { return owner_; }
  const std::string &filterString() const { return filterString_; }
  void setFilterString(std::string text) { filterString_ = std::move(text); }

 protected:
  Filter() = default;
  Filter(const Filter &other)
      : plexa::ReferenceCounted(other), filterString_(other.filterString_) {}
  Filter &operator=(const Filter &) = delete;

 private:
  FilterNode *owner_ = nullptr;
  std::string filterString_;
};

}  // namespace tessaline

#endif

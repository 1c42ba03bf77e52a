#ifndef PLEXA_ITEM_H
#define PLEXA_ITEM_H

#include <lwsdk/types.h>

namespace plexa {

// A reference to a scene item that a handler's settings hold. The host may
// renumber items; handlers track their references so that the new ids reach
// them (ItemHandler).
class LWItem {
 public:
  LWItem() = default;
  explicit LWItem(LWItemID id) : id_(id) {}
  virtual ~LWItem() = default;

  LWItemID id() const { return id_; }
  void setId(LWItemID id) { id_ = id; }

 private:
  LWItemID id_ = LWITEM_NULL;
};

}  // namespace plexa

#endif

#ifndef TESSALINE_SELECTION_SELECTION_ENTRY_H
#define TESSALINE_SELECTION_SELECTION_ENTRY_H

// The rows of a selection dialog.

#include <string>

#include <lwsdk/item.h>
#include <lwsdk/types.h>

#include "plexa/reference.h"

namespace tessaline {

// One row of a SelectionList: the name it shows, the side it starts on, and
// whether the user has highlighted it for the next move. What the row stands
// for is the kind's own.
class SelectionEntry : public plexa::ReferenceCounted {
 public:
  SelectionEntry(std::string name, bool selected) : name_(std::move(name)), selected_(selected) {}
  ~SelectionEntry() override = default;

  // Byte-wise order of the names, a shorter name before its longer
  // continuations; case-sensitive.
  virtual bool LessThan(const SelectionEntry &other) const { return name_ < other.name_; }

  const std::string &name() const { return name_; }
  bool marked() const { return marked_; }
  void setMarked(bool marked) { marked_ = marked; }
  // The side the row starts on; moves leave it as it was.
  bool selected() const { return selected_; }

 private:
  std::string name_;
  bool marked_ = false;
  bool selected_;
};

using EntryReference = plexa::Reference<SelectionEntry>;

// A row standing for a scene item.
class ItemEntry : public SelectionEntry {
 public:
  ItemEntry(LWItemID item, std::string name, bool selected)
      : SelectionEntry(std::move(name), selected), item_(item) {}

  LWItemID item() const { return item_; }

  // The name a row shows for `item`: its name, or "(none)" for no item.
  static std::string nameOf(const LWItemInfo *items, LWItemID item);

 private:
  LWItemID item_;
};

}  // namespace tessaline

#endif

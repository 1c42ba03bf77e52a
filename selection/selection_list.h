#ifndef TESSALINE_SELECTION_SELECTION_LIST_H
#define TESSALINE_SELECTION_SELECTION_LIST_H

// The two-list selection dialog.

#include <string>
#include <vector>

#include "plexa/panel.h"
#include "selection/selection_entry.h"

namespace tessaline {

// The two-list chooser behind "Select Items", "Select Surfaces" and "Select
// Lights": rows move between an "Unselected" and a "Selected" list until the
// user presses Ok or Cancel. The caller supplies the rows, each knowing the
// side it starts on; the dialog knows nothing of what they stand for.
//
// Rows are highlighted by clicking (Ctrl adds or removes one, Shift a run
// from the last click) and moved by Select and Deselect, or at once by a
// double click. Main thread only; the dialog is modal.
class SelectionList : public plexa::LWPanel,
                      public plexa::LWPanelCallbacks,
                      public plexa::LWPanelControlCallBacks {
 public:
  using Entries = std::vector<EntryReference>;

  SelectionList() = default;

  // Filled before Open; after it, exactly the rows on the "Selected" side,
  // in their final order.
  Entries &entries() { return entries_; }
  const Entries &entries() const { return entries_; }
  void add(EntryReference entry) { entries_.push_back(std::move(entry)); }

  // Pixels of each list's width.
  void setListWidth(int width) { listWidth_ = width; }

  // Shows the dialog until the user closes it. 1 when Ok was pressed; 0 for
  // Cancel, a closed window, or nothing to show (the user is told so).
  int Open(const std::string &title);

  void ControlEvent(LWControlID control) override;
  int ListCount(LWControlID list) override;
  const char *ListName(LWControlID list, int row) override;

 private:
  enum Side { kUnselected = 0, kSelected = 1 };

  void split();
  void build();
  void placeButtonColumn(LWControlID list);
  int sideOf(LWControlID list) const;
  void clicked(int side);
  void markClick(int side, int row, int qualifiers);
  void moveMarked(int from);
  void moveAll(int from);
  void swapAll();
  void redrawLists() const;

  Entries entries_;
  int listWidth_ = 300;
  Entries sides_[2];
  int lastIndex_[2] = {-1, -1};
  int result_ = 0;
  LWControlID lists_[2] = {nullptr, nullptr};
  LWControlID select_ = nullptr;
  LWControlID deselect_ = nullptr;
  LWControlID selectAll_ = nullptr;
  LWControlID deselectAll_ = nullptr;
  LWControlID swapAll_ = nullptr;
  LWControlID cancel_ = nullptr;
  LWControlID ok_ = nullptr;
  std::string rowText_;
};

}  // namespace tessaline

#endif

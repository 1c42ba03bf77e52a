/*
 * Base behaviour for host handlers: item handlers report and retarget tracked items, render
 * handlers record mode and time, node handlers turn events into change notices or previews.
 */
#include "plexa/handlers.h"

namespace plexa {

const LWItemID *ItemHandler::UseItems() {
  usedIds_.clear();
  for (const LWItem *item : trackedItems_) usedIds_.push_back(item->id());
  // The host's list ends with LWITEM_NULL; it lives in usedIds_ until the next call.
  usedIds_.push_back(LWITEM_NULL);
  return usedIds_.data();
}

void ItemHandler::ChangeID(const LWItemID *pairs) {
  if (!pairs) return;
  for (LWItem *item : trackedItems_) {
    // pairs holds old and new ids side by side and ends at a null old id; each item takes the new
    // id of the first pair matching it.
    for (const LWItemID *pair = pairs; pair[0] != LWITEM_NULL; pair += 2) {
      if (pair[0] == item->id()) {
        item->setId(pair[1]);
        break;
      }
    }
  }
}

LWError RenderHandler::Init(int mode) {
  renderMode_ = mode;
  return nullptr;
}

LWError RenderHandler::NewTime(LWFrame frame, LWTime time) {
  frame_ = frame;
  time_ = time;
  return nullptr;
}

int NodeHandler::InputEvent(NodeInputID input, int event) {
  if (event == 0 || event == 2) notifyChanged();
  return 1;
}

int XPanelNodeHandler::InputEvent(NodeInputID input, int event) {
  panel().refresh();
  return NodeHandler::InputEvent(input, event);
}

void XPanelNodeHandler::ChangeNotify(LWXPanelID panel, std::uint32_t controlId,
                                     std::uint32_t valueId, int event) {
  // Value changes and hits count as edits; tracking only updates the preview.
  if (event == LWXPEVENT_VALUE || event == LWXPEVENT_HIT) {
    notifyChanged();
  } else if (event == LWXPEVENT_TRACK) {
    updatePreview();
  }
}

}  // namespace plexa

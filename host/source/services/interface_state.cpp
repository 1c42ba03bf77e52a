/*
 * Holds one file-static LWInterfaceInfo shared by every InterfaceState; the setters write straight
 * into it, and reset restores time 0, no selection and the beginner alert level.
 */
#include "host/services/interface_state.h"

namespace host {
namespace {

const LWItemID kNoSelection[] = {LWITEM_NULL};

LWInterfaceInfo record_ = {0.0, kNoSelection, LWALERT_BEGINNER};

}  // namespace

LWInterfaceInfo *InterfaceState::record() {
  return &record_;
}

void InterfaceState::setAlertLevel(int level) {
  record_.alertLevel = level;
}

int InterfaceState::alertLevel() const {
  return record_.alertLevel;
}

void InterfaceState::setTime(double seconds) {
  record_.curTime = seconds;
}

void InterfaceState::reset() {
  record_ = {0.0, kNoSelection, LWALERT_BEGINNER};
}

}  // namespace host

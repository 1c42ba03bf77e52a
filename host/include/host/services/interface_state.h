// "LW Interface Info 5": what the host's user interface shows, set per run.
#ifndef HOST_SERVICES_INTERFACE_STATE_H
#define HOST_SERVICES_INTERFACE_STATE_H

#include <lwsdk/interface.h>

namespace host {

// Defaults (also after reset()): alert level LWALERT_BEGINNER (so modules ask
// their confirming questions), time 0, no selected items. Main thread only.
class InterfaceState {
 public:
  // The one static record; a module holding it sees every later change.
  static LWInterfaceInfo *record();

  void setAlertLevel(int level);
  int alertLevel() const;
  void setTime(double seconds);

  void reset();
};

}  // namespace host

#endif

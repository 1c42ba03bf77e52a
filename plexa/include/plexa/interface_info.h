#ifndef PLEXA_INTERFACE_INFO_H
#define PLEXA_INTERFACE_INFO_H

// A handle on the host's interface settings.

#include <lwsdk/interface.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWInterfaceInfo> {
  static constexpr const char *value = LWINTERFACEINFO_GLOBAL;
};

// What the host's interface shows and how much the user wants to be asked.
class InterfaceInfo : public GlobalBase<LWInterfaceInfo> {
 public:
  // LWALERT_BEGINNER when the host does not say.
  int alertLevel() const {
    const LWInterfaceInfo *info = globalPtr();
    return info ? info->alertLevel : LWALERT_BEGINNER;
  }
  // Whether the user wants a question before something is overwritten or
  // deleted.
  bool wantsConfirmation() const { return alertLevel() < LWALERT_EXPERT; }
};

}  // namespace plexa

#endif

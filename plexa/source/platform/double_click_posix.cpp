#include "plexa/panel.h"

namespace plexa {

// No desktop setting to ask here; this is the usual default.
int doubleClickMilliseconds() {
  return 500;
}

}  // namespace plexa

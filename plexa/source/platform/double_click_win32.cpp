/*
 * Reports the double-click interval set in Windows, in milliseconds.
 */
#include <windows.h>

#include "plexa/panel.h"

namespace plexa {

int doubleClickMilliseconds() {
  return static_cast<int>(GetDoubleClickTime());
}

}  // namespace plexa

#ifndef PLEXA_POPUP_H
#define PLEXA_POPUP_H

// The interface of a choice list that panels read on demand.

#include <cstdint>

namespace plexa {

// A choice list that a panel reads at the moment it shows it. Bound to a
// control by storing the provider as the control's user data.
class PopUpCallback {
 public:
  virtual int count() = 0;
  virtual const char *name(int index) = 0;
  virtual ~PopUpCallback() = default;
  // An entry of a command menu was picked.
  virtual void command(std::uint32_t controlId, int index) {}

  // The functions handed to the host for a choice list.
  static int countCallback(void *provider);
  static const char *nameCallback(void *provider, int index);
};

}  // namespace plexa

#endif

#ifndef PLEXA_MESSAGE_H
#define PLEXA_MESSAGE_H

// The host's message boxes and the module-wide message object.

#include <lwsdk/host.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWMessageFuncs> {
  static constexpr const char *value = LWMESSAGEFUNCS_GLOBAL;
};

// The host's message boxes. Every call does nothing (questions answer 0) when
// the host offers no message functions.
class LWMessage : public GlobalBase<LWMessageFuncs> {
 public:
  void info(const char *line1, const char *line2 = nullptr) const;
  void error(const char *line1, const char *line2 = nullptr) const;
  void warning(const char *line1, const char *line2 = nullptr) const;
  int okCancel(const char *title, const char *line1, const char *line2 = nullptr) const;
  int yesNo(const char *title, const char *line1, const char *line2 = nullptr) const;
  int yesNoCancel(const char *title, const char *line1, const char *line2 = nullptr) const;
};

// The module-wide message object through which the adaptors report failures.
// Null before the first activation of any server in the process.
LWMessage *moduleMessage();
void createModuleMessage();

}  // namespace plexa

#endif

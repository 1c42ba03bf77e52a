#include "plexa/command.h"

#include <cstdarg>
#include <cstdio>

#include <lwsdk/host.h>

#include "plexa/host_words.h"

namespace plexa {
namespace {
char argumentBuffer[kCommandBufferSize];
char lineBuffer[kCommandBufferSize];

// Kept once found; looked up again while the host has offered none, so that
// a module loaded before the host set up its commands still finds them.
LWCommandFunc *commandInterface() {
  static LWCommandFunc *command = nullptr;
  if (!command) {
    if (GlobalFunc *lookup = hostLookup()) {
      command =
          reinterpret_cast<LWCommandFunc *>(lookup(LWCOMMANDINTERFACE_GLOBAL, LWGLOBAL_TRANSIENT));
    }
  }
  return command;
}

bool fits(int written) {
  return written >= 0 && written < kCommandBufferSize;
}
}  // namespace

int runCommand(const char *name, const char *format, ...) {
  LWCommandFunc *command = commandInterface();
  if (!command) return kCommandNoInterface;
  if (!format) return command(name);

  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(argumentBuffer, sizeof argumentBuffer, format, args);
  va_end(args);
  // A cut line could run a different command than the one asked for.
  if (!fits(written)) return kCommandTooLong;
  if (!fits(std::snprintf(lineBuffer, sizeof lineBuffer, "%s %s", name, argumentBuffer))) {
    return kCommandTooLong;
  }
  return command(lineBuffer);
}

int runCommandLine(std::string &line) {
  LWCommandFunc *command = commandInterface();
  int result = command ? command(line.c_str()) : kCommandNoInterface;
  line.clear();
  return result;
}

}  // namespace plexa

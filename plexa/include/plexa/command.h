#ifndef PLEXA_COMMAND_H
#define PLEXA_COMMAND_H

// Running host commands from module code.

#include <string>

namespace plexa {

// Results of the command runner besides the host's own.
enum : int {
  kCommandNoInterface = 2,  // the host offers no command interface
  kCommandTooLong = 3       // the line does not fit the runner's buffers; nothing ran
};

// Size of each of the runner's two line buffers, terminator included.
constexpr int kCommandBufferSize = 512;

// Runs `name` alone, or `name` followed by one blank and the arguments
// formatted with the printf-style `format`. Returns the host's result.
// Main thread only: the buffers are shared by every caller.
int runCommand(const char *name, const char *format = nullptr, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Hands a prepared line to the host and empties it. Returns the host's result.
int runCommandLine(std::string &line);

}  // namespace plexa

#endif

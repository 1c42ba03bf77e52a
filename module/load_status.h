#ifndef TESSALINE_MODULE_LOAD_STATUS_H
#define TESSALINE_MODULE_LOAD_STATUS_H

// The outcome of the module's static set-up.

namespace tessaline {

// Why the module's static set-up failed, or null when it did not. A module
// whose set-up failed publishes no servers: the host sees an empty module
// rather than a process that ended while loading it.
const char *loadFailure();

}  // namespace tessaline

#endif

// The global-lookup function the host hands to every module entry point.
#ifndef HOST_GLOBAL_LOOKUP_H
#define HOST_GLOBAL_LOOKUP_H

namespace host {

// It serves the process-wide registry of globals (GlobalRegistry::instance(),
// globals.h), so a module may keep the pointer for its whole life. Returns
// null for a name nobody offers, for a withheld global, for an unknown use
// mode, and for every release.
void *globalLookup(const char *name, int use);

}  // namespace host

#endif

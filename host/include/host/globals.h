// The host's globals: every named table, function or word a module can look
// up, and a record of how the module used each one.
#ifndef HOST_GLOBALS_H
#define HOST_GLOBALS_H

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <lwsdk/module.h>

#include "host/global_lookup.h"

namespace host {

class ModuleFile;

// How a module used one global since the last resetCounts().
struct GlobalUse {
  std::string name;
  int transient = 0;  // lookups with LWGLOBAL_TRANSIENT
  int acquires = 0;   // lookups with LWGLOBAL_ACQUIRE, found or not
  int releases = 0;   // lookups with LWGLOBAL_RELEASE
  int badMode = 0;    // lookups with any other use mode
  // Releases that came while the global was not held: a module giving back
  // what it does not have.
  int strayReleases = 0;
  // Acquired (and found) and not released since. Acquisitions are not
  // reference counted: one release gives back any number of them, as a module
  // shares one acquisition among all its handles on a global. A fact about
  // the present, so resetCounts() leaves it alone.
  bool held = false;
};

std::ostream &operator<<(std::ostream &out, const GlobalUse &use);

// Named globals and their use counts. Thread-safe; lookups from a module's
// render threads are allowed, though a module normally looks up on the main
// thread and keeps the pointer.
//
// A name is answered, in order: null when withheld; the host's own global
// when defined; otherwise the "Global" server of that name in an attached
// module, activated with version 1 and an LWGlobalService record whose id is
// the name: its data pointer when the activation returns AFUNC_OK with data,
// cached until reset() or detach() (a failed activation is tried again at the
// next lookup; a name looked up while its own server activates gets null);
// otherwise null. Releases never activate anything.
class GlobalRegistry {
 public:
  // The process-wide registry, which globalLookup() serves.
  static GlobalRegistry &instance();
  // Computes a global's pointer at each lookup, so that word-valued globals
  // follow the current host state.
  using Provider = std::function<void *()>;

  // Offers `table` under `name` (replacing an earlier definition). The table
  // must outlive every module that may hold it: the host's tables are static.
  void define(const std::string &name, void *table);
  void define(const std::string &name, Provider provider);
  // A global whose value is a 32-bit word carried in the pointer's bits, as
  // "System ID" and "Product Info" are; `word` is read at each lookup.
  void defineWord(const std::string &name, std::function<uint32_t()> word);

  // Makes the host lack `name` until reset(): lookups return null, though they
  // are still counted. Lets a test play a host without that global.
  void withhold(const std::string &name);

  // Module files whose "Global" servers answer names the host does not know.
  // detach() also forgets pointers cached from that module.
  void attach(const ModuleFile &module);
  void detach(const ModuleFile &module);

  // The lookup behind globalLookup().
  void *lookup(const char *name, int use);

  // Counts for one name; all zero when it was never looked up.
  GlobalUse use(std::string_view name) const;
  // Every name looked up since the last resetCounts(), sorted by name.
  std::vector<GlobalUse> uses() const;
  // The globals held now. Empty when the module has given back everything it
  // acquired: tests assert this when a scene or the host shuts down.
  std::vector<GlobalUse> stillAcquired() const;

  // Zeroes the per-mode counts. Which globals are held stays: forgetting it
  // would hide a leak that began before the reset.
  void resetCounts();
  // resetCounts(), forgets withheld names and cached module globals.
  // Definitions and attached modules stay.
  void reset();

 private:
  struct CachedGlobal {
    void *data = nullptr;
    const ModuleFile *module = nullptr;
  };

  void count(std::string_view name, int use, bool found);
  void *find(std::string_view name);
  void *findModuleGlobal(std::string_view name);

  // The key of the map lookups below, kept between calls: modules look
  // globals up for every instance they make, and hashing a name read in
  // place saves an allocation and a walk of string comparisons each time.
  const std::string &keyOf(std::string_view name);

  mutable std::recursive_mutex mutex_;  // a module's "Global" activation may look up
  std::string key_;
  std::unordered_map<std::string, Provider> defined_;
  std::set<std::string, std::less<>> withheld_;
  std::vector<const ModuleFile *> modules_;
  std::map<std::string, CachedGlobal, std::less<>> moduleGlobals_;
  std::set<std::string, std::less<>> activating_;
  std::unordered_map<std::string, GlobalUse> uses_;
};

}  // namespace host

#endif

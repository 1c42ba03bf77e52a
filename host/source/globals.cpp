/*
 * Keeps the table of named globals that modules look up and counts how they use each name. A name
 * is answered in this order: a withheld name gives null, then a provider defined by the host, then
 * a "Global" class server in an attached module file. A server's result stays cached until its
 * module is detached or the registry is reset. Every lookup, found or not, is tallied per name by
 * use mode, so callers can read the counts, the names still acquired and any releases without a
 * matching acquire.
 */
#include "host/globals.h"

#include <algorithm>
#include <ostream>

#include <lwsdk/handler.h>

#include "host/module_file.h"

namespace host {
namespace {

// The version of the LWGlobalService record the host hands to "Global" servers.
constexpr int kGlobalServiceVersion = 1;

// A null name is a module fault worth seeing in the counts, not a crash.
constexpr const char *kNullName = "<null>";

void sortByName(std::vector<GlobalUse> &uses) {
  std::sort(uses.begin(), uses.end(),
            [](const GlobalUse &a, const GlobalUse &b) { return a.name < b.name; });
}

}  // namespace

void *globalLookup(const char *name, int use) {
  return GlobalRegistry::instance().lookup(name, use);
}

GlobalRegistry &GlobalRegistry::instance() {
  static GlobalRegistry registry;
  return registry;
}

std::ostream &operator<<(std::ostream &out, const GlobalUse &use) {
  return out << '"' << use.name << '"' << (use.held ? " held" : "") << " (transient "
             << use.transient << ", acquires " << use.acquires << ", releases " << use.releases
             << ", stray releases " << use.strayReleases << ", bad mode " << use.badMode << ")";
}

void GlobalRegistry::define(const std::string &name, void *table) {
  define(name, Provider([table] { return table; }));
}

void GlobalRegistry::define(const std::string &name, Provider provider) {
  std::lock_guard lock(mutex_);
  defined_[name] = std::move(provider);
}

// The word is computed anew at each lookup and returned as a pointer-sized integer, so a module
// that reads this global as a number gets the current value.
void GlobalRegistry::defineWord(const std::string &name, std::function<uint32_t()> word) {
  define(name, Provider([word = std::move(word)] {
           return reinterpret_cast<void *>(static_cast<uintptr_t>(word()));
         }));
}

void GlobalRegistry::withhold(const std::string &name) {
  std::lock_guard lock(mutex_);
  withheld_.insert(name);
}

void GlobalRegistry::attach(const ModuleFile &module) {
  std::lock_guard lock(mutex_);
  if (std::find(modules_.begin(), modules_.end(), &module) == modules_.end()) {
    modules_.push_back(&module);
  }
}

void GlobalRegistry::detach(const ModuleFile &module) {
  std::lock_guard lock(mutex_);
  modules_.erase(std::remove(modules_.begin(), modules_.end(), &module), modules_.end());
  // Cached globals that came from this module are dropped, so a later lookup cannot hand out data
  // from a detached module.
  for (auto it = moduleGlobals_.begin(); it != moduleGlobals_.end();) {
    it = it->second.module == &module ? moduleGlobals_.erase(it) : std::next(it);
  }
}

void *GlobalRegistry::lookup(const char *name, int use) {
  std::lock_guard lock(mutex_);
  // A module may look globals up for every instance it makes: the name is
  // read in place, and copied only the first time it is seen.
  const std::string_view key = name ? name : kNullName;
  void *found = nullptr;
  // Only transient and acquire modes look anything up; a release, an unknown mode or a null name
  // returns null but is still counted.
  if (name && (use == LWGLOBAL_TRANSIENT || use == LWGLOBAL_ACQUIRE)) found = find(key);
  count(key, use, found != nullptr);
  return found;
}

// Reuses one buffer so maps keyed by std::string can be searched without a new string per lookup;
// the reference is valid only until the next call.
const std::string &GlobalRegistry::keyOf(std::string_view name) {
  key_.assign(name);
  return key_;
}

void *GlobalRegistry::find(std::string_view name) {
  if (withheld_.find(name) != withheld_.end()) return nullptr;
  auto defined = defined_.find(keyOf(name));
  if (defined != defined_.end()) return defined->second();
  return findModuleGlobal(name);
}

void *GlobalRegistry::findModuleGlobal(std::string_view wanted) {
  auto cached = moduleGlobals_.find(wanted);
  if (cached != moduleGlobals_.end()) return cached->second.data;
  const std::string name(wanted);
  // A server that looks itself up while it activates would recurse forever.
  if (!activating_.insert(name).second) return nullptr;
  struct Done {
    std::set<std::string, std::less<>> &names;
    const std::string &name;
    ~Done() { names.erase(name); }
  } done{activating_, name};
  // The loop walks a copy, so a module attached or detached during an activation cannot invalidate
  // it.
  const std::vector<const ModuleFile *> modules = modules_;
  for (const ModuleFile *module : modules) {
    if (!module->find(LWGLOBALSRV_CLASS, name)) continue;
    LWGlobalService service{name.c_str(), nullptr};
    int result = module->activate(LWGLOBALSRV_CLASS, name, kGlobalServiceVersion, &service);
    // A failed activation or null data is not cached: the next module is tried, and a later lookup
    // tries them all again.
    if (result == AFUNC_OK && service.data) {
      moduleGlobals_[name] = {service.data, module};
      return service.data;
    }
  }
  return nullptr;
}

void GlobalRegistry::count(std::string_view name, int use, bool found) {
  auto known = uses_.find(keyOf(name));
  if (known == uses_.end()) known = uses_.emplace(key_, GlobalUse{key_}).first;
  GlobalUse &entry = known->second;
  switch (use) {
    case LWGLOBAL_TRANSIENT:
      ++entry.transient;
      break;
    case LWGLOBAL_ACQUIRE:
      ++entry.acquires;
      // held marks a successful acquire not yet released. A failed acquire leaves it false, so the
      // release after it counts as stray; two releases after one acquire likewise give one stray
      // release.
      if (found) entry.held = true;
      break;
    case LWGLOBAL_RELEASE:
      ++entry.releases;
      if (!entry.held) ++entry.strayReleases;
      entry.held = false;
      break;
    default:
      ++entry.badMode;
      break;
  }
}

GlobalUse GlobalRegistry::use(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto found = uses_.find(std::string(name));
  if (found != uses_.end()) return found->second;
  GlobalUse none;
  none.name = std::string(name);
  return none;
}

std::vector<GlobalUse> GlobalRegistry::uses() const {
  std::lock_guard lock(mutex_);
  std::vector<GlobalUse> all;
  for (const auto &[name, use] : uses_) {
    // Entries cleared by resetCounts stay in uses_ but are left out here; a stray release always
    // comes with a counted release, so it needs no test of its own.
    if (use.transient || use.acquires || use.releases || use.badMode) all.push_back(use);
  }
  sortByName(all);
  return all;
}

std::vector<GlobalUse> GlobalRegistry::stillAcquired() const {
  std::lock_guard lock(mutex_);
  std::vector<GlobalUse> held;
  for (const auto &[name, use] : uses_) {
    if (use.held) held.push_back(use);
  }
  sortByName(held);
  return held;
}

void GlobalRegistry::resetCounts() {
  std::lock_guard lock(mutex_);
  for (auto &[name, use] : uses_) {
    // held and the names are kept, so stillAcquired still reports acquires made before the reset.
    use.transient = use.acquires = use.releases = use.badMode = use.strayReleases = 0;
  }
}

void GlobalRegistry::reset() {
  std::lock_guard lock(mutex_);
  resetCounts();
  // Host definitions and attached modules are kept; only counts, withheld names and cached module
  // globals go.
  withheld_.clear();
  moduleGlobals_.clear();
}

}  // namespace host

// "Instance Update": a module telling the host that an instance's settings
// changed, kept as a log.
#ifndef HOST_INSTANCE_UPDATES_H
#define HOST_INSTANCE_UPDATES_H

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <lwsdk/host.h>

namespace host {

struct InstanceUpdateRecord {
  std::optional<std::string> className;  // absent when the module passed null
  LWInstance instance = nullptr;
};

// Thread-safe log of every call.
class InstanceUpdateLog {
 public:
  // The process-wide log, which the host's "Instance Update" function fills.
  static InstanceUpdateLog &instance();
  // The static "Instance Update" function. It logs into the process-wide
  // log (instance()) and always returns 0.
  static LWInstUpdate *function();

  void record(const char *className, LWInstance instance);

  std::vector<InstanceUpdateRecord> records() const;
  // How many calls named `instance`, whatever their class name.
  std::size_t count(LWInstance instance) const;

  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<InstanceUpdateRecord> records_;
};

}  // namespace host

#endif

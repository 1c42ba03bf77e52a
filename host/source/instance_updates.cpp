/*
 * Records each instance-update call a module makes through the function handed out as a global, so
 * callers can read the calls back or count them per instance; the list is guarded by mutex_.
 */
#include "host/instance_updates.h"

#include <algorithm>

namespace host {
namespace {

int instanceUpdate(const char *className, LWInstance instance) {
  InstanceUpdateLog::instance().record(className, instance);
  // The call always reports 0; a null class name is kept as an empty optional.
  return 0;
}

}  // namespace

InstanceUpdateLog &InstanceUpdateLog::instance() {
  static InstanceUpdateLog log;
  return log;
}

LWInstUpdate *InstanceUpdateLog::function() {
  return &instanceUpdate;
}

void InstanceUpdateLog::record(const char *className, LWInstance instance) {
  std::lock_guard lock(mutex_);
  records_.push_back({className ? std::optional<std::string>(className) : std::nullopt, instance});
}

std::vector<InstanceUpdateRecord> InstanceUpdateLog::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::size_t InstanceUpdateLog::count(LWInstance instance) const {
  std::lock_guard lock(mutex_);
  return std::count_if(records_.begin(), records_.end(), [instance](const InstanceUpdateRecord &r) {
    return r.instance == instance;
  });
}

void InstanceUpdateLog::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace host

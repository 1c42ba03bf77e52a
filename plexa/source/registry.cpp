#include "plexa/registry.h"

#include <algorithm>

namespace plexa {

ServerRegistry &ServerRegistry::module() {
  static ServerRegistry registry;
  return registry;
}

void ServerRegistry::add(const char *className, const char *name, ActivateFunc *activate,
                         ServerTagInfo *tags) {
  records_.push_back(ServerRecord{className, name, activate, tags});
}

ServerRecord *ServerRegistry::publish() const {
  auto *published = new ServerRecord[records_.size() + 1];
  std::copy(records_.begin(), records_.end(), published);
  published[records_.size()] = ServerRecord{nullptr, nullptr, nullptr, nullptr};
  return published;
}

void ServerRegistry::unpublish(ServerRecord *published) {
  delete[] published;
}

}  // namespace plexa

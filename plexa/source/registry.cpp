/*
 * Collects this module's server records in one registry per module. tagsOf and globalTagsOf build
 * null-terminated tag arrays and keep them in tags_, so the returned pointers live as long as the
 * registry. publish copies the records into a new array ended by an all-null record, and that
 * array must go back through unpublish.
 */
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

ServerTagInfo *ServerRegistry::tagsOf(const ServerDeclaration &server, std::uint32_t groupTag) {
  // At most four tags and the end.
  auto tags = std::make_unique<ServerTagInfo[]>(5);
  std::size_t n = 0;
  tags[n++] = ServerTagInfo{server.userName, SRVTAG_USERNAME};
  if (product_) tags[n++] = ServerTagInfo{product_, SRVTAG_PRODUCT};
  if (server.group) tags[n++] = ServerTagInfo{server.group, groupTag};
  if (server.description) tags[n++] = ServerTagInfo{server.description, SRVTAG_DESCRIPTION};
  tags[n] = ServerTagInfo{nullptr, 0};
  // Moving the unique_ptr keeps the array's address, so the returned pointer stays valid.
  tags_.push_back(std::move(tags));
  return tags_.back().get();
}

ServerTagInfo *ServerRegistry::globalTagsOf(const ServerDeclaration &server) {
  // Three slots: optional product, user name, and the terminator.
  auto tags = std::make_unique<ServerTagInfo[]>(3);
  std::size_t n = 0;
  if (product_) tags[n++] = ServerTagInfo{product_, SRVTAG_PRODUCT};
  tags[n++] = ServerTagInfo{server.userName, SRVTAG_USERNAME};
  tags[n] = ServerTagInfo{nullptr, 0};
  tags_.push_back(std::move(tags));
  return tags_.back().get();
}

ServerRecord *ServerRegistry::publish() const {
  // Sized records plus one for the terminating null record.
  auto *published = new ServerRecord[records_.size() + 1];
  std::copy(records_.begin(), records_.end(), published);
  published[records_.size()] = ServerRecord{nullptr, nullptr, nullptr, nullptr};
  return published;
}

void ServerRegistry::unpublish(ServerRecord *published) {
  delete[] published;
}

}  // namespace plexa

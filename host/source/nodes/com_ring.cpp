#include "host/nodes/com_ring.h"

#include <algorithm>
#include <ostream>

namespace host {
namespace {

int ringAttach(const char *topic, void *clientData, LWComRingEvent *callback) {
  return ComRing::instance().attach(topic, clientData, callback);
}

void ringDetach(const char *topic, void *clientData) {
  ComRing::instance().detach(topic, clientData);
}

void ringMessage(const char *topic, int eventCode, void *eventData) {
  ComRing::instance().message(topic, eventCode, eventData);
}

LWComRing ringTable = {ringAttach, ringDetach, ringMessage};

}  // namespace

std::ostream &operator<<(std::ostream &out, const RingMessage &message) {
  return out << message.topic << ": " << message.code << ' ' << message.data;
}

ComRing &ComRing::instance() {
  static ComRing *ring = new ComRing;
  return *ring;
}

LWComRing *ComRing::table() {
  return &ringTable;
}

int ComRing::attach(const char *topic, void *clientData, LWComRingEvent *callback) {
  std::lock_guard lock(mutex_);
  if (!topic || !callback) {
    faults_.push_back(std::string("ringAttach: null ") + (topic ? "callback" : "topic"));
    return 0;
  }
  Topic &group = topics_[topic];
  auto found = group.byClient.find(clientData);
  if (found != group.byClient.end()) {
    (*found->second)->callback = callback;
    return 1;
  }
  group.members.push_back(std::make_shared<Member>(Member{clientData, callback, true}));
  group.byClient.emplace(clientData, std::prev(group.members.end()));
  return 1;
}

void ComRing::detach(const char *topic, void *clientData) {
  std::lock_guard lock(mutex_);
  if (!topic) {
    faults_.push_back("ringDetach: null topic");
    return;
  }
  auto named = topics_.find(topic);
  if (named == topics_.end()) return;
  Topic &group = named->second;
  auto found = group.byClient.find(clientData);
  if (found == group.byClient.end()) return;
  (*found->second)->attached = false;
  group.members.erase(found->second);
  group.byClient.erase(found);
}

bool ComRing::current(const Member &member, void *&clientData, LWComRingEvent *&callback) const {
  std::lock_guard lock(mutex_);
  clientData = member.clientData;
  callback = member.callback;
  return member.attached;
}

void ComRing::message(const char *topic, int code, void *data) {
  std::vector<std::shared_ptr<Member>> delivery;
  {
    std::lock_guard lock(mutex_);
    if (!topic) {
      faults_.push_back("ringMessage: null topic");
      return;
    }
    messages_.push_back({topic, code, data});
    auto found = topics_.find(topic);
    if (found != topics_.end()) {
      delivery.assign(found->second.members.begin(), found->second.members.end());
    }
  }
  for (const auto &member : delivery) {
    void *clientData;
    LWComRingEvent *callback;
    if (current(*member, clientData, callback)) callback(clientData, nullptr, code, data);
  }
}

std::vector<RingMessage> ComRing::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<RingMessage> ComRing::messages(std::string_view topic) const {
  std::lock_guard lock(mutex_);
  std::vector<RingMessage> matching;
  for (const RingMessage &message : messages_) {
    if (message.topic == topic) matching.push_back(message);
  }
  return matching;
}

std::vector<void *> ComRing::members(std::string_view topic) const {
  std::lock_guard lock(mutex_);
  std::vector<void *> clients;
  auto found = topics_.find(topic);
  if (found == topics_.end()) return clients;
  for (const auto &member : found->second.members) clients.push_back(member->clientData);
  return clients;
}

std::vector<std::string> ComRing::faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

void ComRing::reset() {
  std::lock_guard lock(mutex_);
  for (auto &[topic, group] : topics_) {
    for (auto &member : group.members) member->attached = false;
  }
  topics_.clear();
  messages_.clear();
  faults_.clear();
}

}  // namespace host

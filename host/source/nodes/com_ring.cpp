/*
 * Host side of the communication ring. The table's three functions forward to one ComRing, which
 * keeps, per topic, a vector of members plus a map from client data to its place in that vector.
 * Detach empties a member's slot rather than moving others, since deliveries walk the vector by
 * place. Holes are trimmed from the end, and compacted once they exceed half, but only after the
 * last delivery on the topic ends. Every message is logged, and null topics or callbacks are
 * recorded as faults.
 */
#include "host/nodes/com_ring.h"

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
  // Allocated and never freed, so the ring stays usable during static destruction.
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
  auto named = topics_.find(std::string_view(topic));
  if (named == topics_.end()) named = topics_.emplace(topic, std::make_shared<Topic>()).first;
  Topic &group = *named->second;
  // A new member's place is the current end of members; a client already attached keeps its place,
  // and only its callback changes.
  auto [place, added] = group.places.try_emplace(clientData, group.members.size());
  if (!added) {
    group.members[place->second].callback = callback;
    return 1;
  }
  try {
    group.members.push_back({clientData, callback});
  } catch (...) {
    group.places.erase(place);
    throw;
  }
  return 1;
}

void ComRing::detach(const char *topic, void *clientData) {
  std::lock_guard lock(mutex_);
  if (!topic) {
    faults_.push_back("ringDetach: null topic");
    return;
  }
  auto named = topics_.find(std::string_view(topic));
  if (named == topics_.end()) return;
  Topic &group = *named->second;
  auto found = group.places.find(clientData);
  if (found == group.places.end()) return;
  const std::size_t place = found->second;
  group.places.erase(found);
  // The slot is emptied, not removed, so places held by a running delivery stay valid.
  group.leave(place);
}

void ComRing::Topic::leave(std::size_t place) {
  members[place].callback = nullptr;
  ++holes;
  settle();
}

void ComRing::Topic::settle() {
  // While any delivery walks the topic, places must not move; the last delivery to finish settles
  // instead.
  if (deliveries > 0) return;
  // Instances are taken down newest first: the topic shrinks from its end.
  while (!members.empty() && !members.back().callback) {
    members.pop_back();
    --holes;
  }
  // E.g. 10 members with 6 holes: 6 > 5, so the holes are closed; with 5 holes they stay.
  if (holes > members.size() / 2) closeHoles();
}

// Each hole was one detach, and at least half the places are holes: the
// walk costs each detach a constant.
void ComRing::Topic::closeHoles() {
  std::size_t kept = 0;
  for (const Member &member : members) {
    if (!member.callback) continue;
    members[kept] = member;
    // Each survivor's map entry is moved to its new place.
    places.find(member.clientData)->second = kept;
    ++kept;
  }
  members.resize(kept);
  holes = 0;
}

bool ComRing::current(const Topic &topic, std::size_t place, void *&clientData,
                      LWComRingEvent *&callback) const {
  std::lock_guard lock(mutex_);
  // The lock is taken per member, so a callback can attach, detach or message on this ring while
  // the delivery holds no lock.
  if (place >= topic.members.size()) return false;
  clientData = topic.members[place].clientData;
  callback = topic.members[place].callback;
  return callback != nullptr;
}

void ComRing::message(const char *topic, int code, void *data) {
  std::shared_ptr<Topic> group;
  std::size_t count = 0;
  {
    std::lock_guard lock(mutex_);
    if (!topic) {
      faults_.push_back("ringMessage: null topic");
      return;
    }
    messages_.push_back({topic, code, data});
    auto found = topics_.find(std::string_view(topic));
    if (found == topics_.end()) return;
    // Holding the shared_ptr keeps the topic alive if reset drops it from topics_ during the
    // delivery.
    group = found->second;
    count = group->members.size();
    ++group->deliveries;
  }
  // Places stay where they are until the last delivery walking them ends.
  struct Delivery {
    ComRing &ring;
    Topic &topic;
    ~Delivery() {
      std::lock_guard lock(ring.mutex_);
      --topic.deliveries;
      topic.settle();
    }
  } delivery{*this, *group};
  // Members that attach meanwhile are placed past `count`.
  for (std::size_t place = 0; place < count; ++place) {
    void *clientData;
    LWComRingEvent *callback;
    // A member detached before its turn is skipped; the callback gets null as its second argument.
    if (current(*group, place, clientData, callback)) callback(clientData, nullptr, code, data);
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
  for (const Member &member : found->second->members) {
    if (member.callback) clients.push_back(member.clientData);
  }
  return clients;
}

std::vector<std::string> ComRing::faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

void ComRing::reset() {
  std::lock_guard lock(mutex_);
  // A delivery under way keeps its topic and finds every member gone.
  for (auto &[topic, group] : topics_) {
    for (Member &member : group->members) member.callback = nullptr;
    // Every slot becomes a hole, so a running delivery's final settle trims them all.
    group->holes = group->members.size();
  }
  topics_.clear();
  messages_.clear();
  faults_.clear();
}

}  // namespace host

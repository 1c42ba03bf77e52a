// "LW Communication Ring": named topics that instances attach to, and
// messages sent to every member of a topic, kept as a log.
#ifndef HOST_NODES_COM_RING_H
#define HOST_NODES_COM_RING_H

#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <lwsdk/comring.h>

#include "host/address_hash.h"

namespace host {

// One message sent, in the order sent.
struct RingMessage {
  std::string topic;
  int code = 0;
  void *data = nullptr;
};

// "topic: code data".
std::ostream &operator<<(std::ostream &out, const RingMessage &message);

// Thread-safe. Members are called without the ring's lock held, so a member
// may attach, detach or send from inside its callback. Attaching and
// detaching take constant time (amortised) whatever a topic's size (every
// shader instance of a scene attaches to one topic), sending is linear in it.
class ComRing {
 public:
  // Never destroyed: modules detach while they shut down at the end of the
  // process.
  static ComRing &instance();
  // The static "LW Communication Ring" table, acting on instance().
  static LWComRing *table();

  // Makes `clientData` a member of `topic`, after the members already there.
  // Attaching the same client data to a topic again replaces its callback and
  // keeps its place. Returns 1; 0, kept as a fault, for a null topic or
  // callback.
  int attach(const char *topic, void *clientData, LWComRingEvent *callback);
  // Ends a membership; nothing when there is none (a null topic is a fault).
  // A member detached while a message is being delivered hears no more of it.
  void detach(const char *topic, void *clientData);
  // Logs the message, then calls every member of `topic` in attach order, on
  // the calling thread, with (client data, null port data, code, data).
  // Members that attach during the delivery hear the next message, not this
  // one. A null topic is a fault.
  void message(const char *topic, int code, void *data);

  // Every message sent since the last reset(), or only those on `topic`.
  std::vector<RingMessage> messages() const;
  std::vector<RingMessage> messages(std::string_view topic) const;
  // The client data of `topic`'s members, in delivery order.
  std::vector<void *> members(std::string_view topic) const;
  // Calls made with null topics or callbacks.
  std::vector<std::string> faults() const;

  // Forgets every member, message and fault.
  void reset();

 private:
  // A member in its place; a detached one leaves a hole (no callback) until
  // no delivery is walking the places.
  struct Member {
    void *clientData;
    LWComRingEvent *callback;
  };

  // A topic's members in attach order, and where each client's is. Held by
  // the deliveries under way too, so that reset() cannot pull it from under
  // them.
  struct Topic {
    std::vector<Member> members;
    std::unordered_map<void *, std::size_t, AddressHash> places;  // client data -> index in members
    std::size_t holes = 0;
    int deliveries = 0;  // messages being delivered, which walk `members` by index

    void leave(std::size_t place);
    // Lets places move again once no delivery walks them.
    void settle();
    void closeHoles();
  };

  ComRing() = default;
  // The callback of the member at `place` as it is now; false once gone.
  bool current(const Topic &topic, std::size_t place, void *&clientData,
               LWComRingEvent *&callback) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Topic>, std::less<>> topics_;
  std::vector<RingMessage> messages_;
  std::vector<std::string> faults_;
};

}  // namespace host

#endif

/*
 * Subscribes an object to a topic of the host's ring, forwards ring events to its RingEvent and
 * unsubscribes it on destruction; sendRingMessage posts without subscribing.
 */
#include "plexa/comring.h"

#include "plexa/barrier.h"

namespace plexa {

comRingCommunicator::~comRingCommunicator() {
  if (topic_.empty()) return;
  if (auto *ring = globalPtr()) ring->ringDetach(topic_.c_str(), this);
}

void comRingCommunicator::attach(const char *topic) {
  auto *ring = globalPtr();
  // The topic is kept only after a successful attach, so the destructor detaches only what was
  // attached.
  if (ring && ring->ringAttach(topic, this, &ringCallback)) topic_ = topic;
}

void comRingCommunicator::ringCallback(void *clientData, void *, int eventCode, void *eventData) {
  guarded("An exception occured in comRingCommunicator::RingEvent():", [&] {
    if (clientData) static_cast<comRingCommunicator *>(clientData)->RingEvent(eventCode, eventData);
  });
}

void sendRingMessage(const char *topic, int eventCode, void *eventData) {
  // Acquired on the first message and held until the module unloads.
  static GlobalBase<LWComRing> ring;
  if (auto *funcs = ring.globalPtr()) funcs->ringMessage(topic, eventCode, eventData);
}

}  // namespace plexa

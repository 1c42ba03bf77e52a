#ifndef PLEXA_COMRING_H
#define PLEXA_COMRING_H

// Membership of the host's communication ring, and sending on it.

#include <string>

#include <lwsdk/comring.h>

#include "plexa/global.h"

namespace plexa {

template <>
struct GlobalName<LWComRing> {
  static constexpr const char *value = LWCOMRING_GLOBAL;
};

// A member of the host's communication ring under one topic. Detaches when
// it goes.
class comRingCommunicator : public GlobalBase<LWComRing> {
 public:
  comRingCommunicator() = default;
  comRingCommunicator(const comRingCommunicator &) = delete;
  comRingCommunicator &operator=(const comRingCommunicator &) = delete;
  ~comRingCommunicator() override;

  // Joins `topic`; keeps the topic only when the host reports success.
  void attach(const char *topic);
  const std::string &topic() const { return topic_; }

  // A message on this member's topic.
  virtual void RingEvent(int eventCode, void *eventData) {}

 private:
  static void ringCallback(void *clientData, void *portData, int eventCode, void *eventData);
  std::string topic_;
};

// Sends one message on a topic through a ring handle held until unload.
void sendRingMessage(const char *topic, int eventCode, void *eventData);

}  // namespace plexa

#endif

// "LW Communication Ring": topics, members and messages.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "node_fixture.h"

namespace host {
namespace {

using nodes::testing::NodeTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A member that writes what it hears into a shared transcript, and may act
// on the ring while it hears.
struct Member {
  Member(std::string name, std::vector<std::string> *transcript)
      : name(std::move(name)), transcript(transcript) {}

  std::string name;
  std::vector<std::string> *transcript;
  std::function<void()> onMessage;

  static void hear(void *client, void *port, int code, void *data) {
    auto *self = static_cast<Member *>(client);
    self->transcript->push_back(self->name + " " + std::to_string(code));
    if (self->onMessage) self->onMessage();
  }
};

class ComRingTest : public NodeTest {
 protected:
  // Looked up once the host exists: a test run on its own has none before SetUp.
  void SetUp() override {
    NodeTest::SetUp();
    ring = table<LWComRing>(LWCOMRING_GLOBAL);
    ASSERT_NE(ring, nullptr);
  }

  LWComRing *ring = nullptr;
  std::vector<std::string> transcript;
};

TEST_F(ComRingTest, MembersHearTheirTopicInAttachOrder) {
  Member a{"a", &transcript}, b{"b", &transcript}, other{"other", &transcript};
  int data = 0;
  EXPECT_EQ(ring->ringAttach("veskTessalineComRing", &b, Member::hear), 1);
  EXPECT_EQ(ring->ringAttach("veskTessalineComRing", &a, Member::hear), 1);
  EXPECT_EQ(ring->ringAttach("elsewhere", &other, Member::hear), 1);

  ring->ringMessage("veskTessalineComRing", 1, &data);
  ring->ringDetach("veskTessalineComRing", &b);
  ring->ringMessage("veskTessalineComRing", 2, nullptr);
  ring->ringMessage("nobody", 3, nullptr);

  EXPECT_THAT(transcript, ElementsAre("b 1", "a 1", "a 2"));
  std::vector<std::string> log;
  for (const RingMessage &message : ComRing::instance().messages()) {
    log.push_back(message.topic + " " + std::to_string(message.code) +
                  (message.data == &data ? " data" : ""));
  }
  EXPECT_THAT(log,
              ElementsAre("veskTessalineComRing 1 data", "veskTessalineComRing 2", "nobody 3"));
}

// A member that detaches itself or another while a message goes round, or
// that attaches a newcomer, leaves the delivery consistent.
TEST_F(ComRingTest, DeliveryCopesWithMembersComingAndGoingMeanwhile) {
  Member a{"a", &transcript}, b{"b", &transcript}, c{"c", &transcript}, late{"late", &transcript};
  a.onMessage = [&] {
    ring->ringDetach("t", &a);
    ring->ringDetach("t", &b);
    ring->ringAttach("t", &late, Member::hear);
  };
  for (Member *member : {&a, &b, &c}) ring->ringAttach("t", member, Member::hear);

  ring->ringMessage("t", 1, nullptr);
  ring->ringMessage("t", 2, nullptr);

  EXPECT_THAT(transcript, ElementsAre("a 1", "c 1", "c 2", "late 2"));
  EXPECT_THAT(ComRing::instance().members("t"), ElementsAre(&c, &late));
}

// A member that leaves and comes back while a message goes round is a
// newcomer: it hears the next message, not this one, and a message sent from
// inside a delivery goes round in full first.
TEST_F(ComRingTest, ComingBackOrSendingDuringADelivery) {
  Member a{"a", &transcript}, b{"b", &transcript}, c{"c", &transcript};
  bool first = true;
  a.onMessage = [&] {
    if (!first) return;
    first = false;
    ring->ringDetach("t", &b);
    ring->ringAttach("t", &b, Member::hear);
    ring->ringMessage("t", 9, nullptr);
    ring->ringDetach("t", &c);
  };
  for (Member *member : {&a, &b, &c}) ring->ringAttach("t", member, Member::hear);

  ring->ringMessage("t", 1, nullptr);
  ring->ringMessage("t", 2, nullptr);

  EXPECT_THAT(transcript, ElementsAre("a 1", "a 9", "c 9", "b 9", "a 2", "b 2"));
  EXPECT_THAT(ComRing::instance().members("t"), ElementsAre(&a, &b));
}

// Most of a topic leaving while a message goes round: those it has not yet
// reached still hear it, once.
TEST_F(ComRingTest, MostLeavingDuringADeliveryLosesNobodyAfter) {
  Member a{"a", &transcript}, b{"b", &transcript}, c{"c", &transcript}, d{"d", &transcript},
      e{"e", &transcript};
  c.onMessage = [&] {
    for (Member *gone : {&a, &b, &d}) ring->ringDetach("t", gone);
  };
  for (Member *member : {&a, &b, &c, &d, &e}) ring->ringAttach("t", member, Member::hear);

  ring->ringMessage("t", 1, nullptr);
  ring->ringMessage("t", 2, nullptr);

  EXPECT_THAT(transcript, ElementsAre("a 1", "b 1", "c 1", "e 1", "c 2", "e 2"));
}

// Most members of a large topic leave, in no particular order; those that
// stay keep their order and can still leave and come back.
TEST_F(ComRingTest, ManyLeavingKeepsTheOthersInOrder) {
  std::vector<std::unique_ptr<Member>> members;
  for (int i = 0; i < 40; ++i) {
    members.push_back(std::make_unique<Member>(std::to_string(i), &transcript));
    ring->ringAttach("t", members.back().get(), Member::hear);
  }
  for (int i = 0; i < 40; ++i) {
    const auto j = std::size_t(i * 7 % 40);  // every member once, out of order
    if (j % 5 != 2) ring->ringDetach("t", members[j].get());
  }
  std::vector<void *> staying;
  for (int i = 2; i < 40; i += 5) staying.push_back(members[std::size_t(i)].get());
  EXPECT_EQ(ComRing::instance().members("t"), staying);

  ring->ringDetach("t", members[2].get());
  ring->ringAttach("t", members[12].get(), Member::hear);  // still there: keeps its place
  ring->ringAttach("t", members[0].get(), Member::hear);
  ring->ringMessage("t", 1, nullptr);
  EXPECT_THAT(transcript,
              ElementsAre("7 1", "12 1", "17 1", "22 1", "27 1", "32 1", "37 1", "0 1"));
}

TEST_F(ComRingTest, AttachingAgainKeepsThePlace) {
  Member a{"a", &transcript}, b{"b", &transcript};
  ring->ringAttach("t", &a, Member::hear);
  ring->ringAttach("t", &b, Member::hear);
  EXPECT_EQ(ring->ringAttach("t", &a, Member::hear), 1);
  EXPECT_THAT(ComRing::instance().members("t"), ElementsAre(&a, &b));
  // Once gone, a member comes back last.
  ring->ringDetach("t", &a);
  ring->ringDetach("t", &a);
  ring->ringAttach("t", &a, Member::hear);
  EXPECT_THAT(ComRing::instance().members("t"), ElementsAre(&b, &a));
}

TEST_F(ComRingTest, NullTopicsAndCallbacksAreFaults) {
  Member a{"a", &transcript};
  EXPECT_EQ(ring->ringAttach(nullptr, &a, Member::hear), 0);
  EXPECT_EQ(ring->ringAttach("t", &a, nullptr), 0);
  ring->ringMessage(nullptr, 1, nullptr);
  ring->ringDetach(nullptr, &a);
  EXPECT_THAT(ComRing::instance().faults(),
              ElementsAre("ringAttach: null topic", "ringAttach: null callback",
                          "ringMessage: null topic", "ringDetach: null topic"));
  EXPECT_THAT(ComRing::instance().members("t"), IsEmpty());
  EXPECT_THAT(ComRing::instance().messages(), IsEmpty());
}

}  // namespace
}  // namespace host

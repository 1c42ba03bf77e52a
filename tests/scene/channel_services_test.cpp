// "Channel Info 2", "Animation Envelopes" and "LWVParmFuncs 2" over the
// current scene's channels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lwsdk/channel.h>
#include <lwsdk/vparm.h>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>

#include "scene_fixture.h"

namespace host::testing {
namespace {

using ::testing::ElementsAre;

// Base for the channel tests: each test gets the channel, envelope and parameter services of the
// current scene in the three pointers below.
class ChannelServicesTest : public SceneTest {
 protected:
  // A failing ASSERT here stops gtest from running the test body, so the tests use the pointers
  // without checking them for null.
  void SetUp() override {
    SceneTest::SetUp();
    channels = global<LWChannelInfo>(LWCHANNELINFO_GLOBAL);
    envelopes = global<LWEnvelopeFuncs>(LWENVELOPEFUNCS_GLOBAL);
    vparms = global<LWVParmFuncs>(LWVPARMFUNCS_GLOBAL);
    ASSERT_TRUE(channels && envelopes && vparms);
  }

  // Lists the names of the groups directly under parent. It asks nextGroup for the group after the
  // previous one, starting from nullptr and stopping at the first null. A null parent walks the
  // top level, as the tests use it.
  std::vector<std::string> groupsUnder(LWChanGroupID parent) {
    std::vector<std::string> names;
    for (LWChanGroupID g = channels->nextGroup(parent, nullptr); g;
         g = channels->nextGroup(parent, g)) {
      names.push_back(channels->groupName(g));
    }
    return names;
  }

  LWChannelInfo *channels = nullptr;
  LWEnvelopeFuncs *envelopes = nullptr;
  LWVParmFuncs *vparms = nullptr;
};

TEST_F(ChannelServicesTest, GroupsAreCreatedWalkedAndDestroyed) {
  LWChanGroupID first = channels->createGroup("tessaline", nullptr);
  LWChanGroupID child = channels->createGroup("Filter", first);
  channels->createGroup("tessaline(0)", nullptr);
  EXPECT_THAT(groupsUnder(nullptr), ElementsAre("tessaline", "tessaline(0)"));
  EXPECT_THAT(groupsUnder(first), ElementsAre("Filter"));
  EXPECT_EQ(channels->groupParent(child), first);
  // A group without a name is refused with null.
  EXPECT_EQ(channels->createGroup(nullptr, nullptr), nullptr);

  // Destroying a group takes its children with it. Its handle then answers nothing: it has no name
  // and no children, and no new group can be made under it.
  channels->destroyGroup(first);
  EXPECT_THAT(groupsUnder(nullptr), ElementsAre("tessaline(0)"));
  EXPECT_EQ(channels->groupName(child), nullptr) << "the child went with its parent";
  EXPECT_EQ(channels->nextGroup(first, nullptr), nullptr);
  EXPECT_EQ(channels->createGroup("late", first), nullptr);
}

TEST_F(ChannelServicesTest, EnvelopesLiveInGroupsAndHoldKeys) {
  LWChanGroupID group = channels->createGroup("Lights", nullptr);
  LWEnvelopeID dimmer = envelopes->create(group, "Dimmer");
  envelopes->create(group, "Hue");
  ASSERT_NE(dimmer, nullptr);
  EXPECT_EQ(channels->nextChannel(group, nullptr), dimmer);
  EXPECT_STREQ(channels->channelName(channels->nextChannel(group, dimmer)), "Hue");
  EXPECT_EQ(channels->channelParent(dimmer), group);

  // With no keys the envelope evaluates to 0.
  EXPECT_EQ(envelopes->evaluate(dimmer, 1.0), 0.0);
  // The key at time 2 is set before the one at time 0, yet nextKey returns them in time order. At
  // 0.5 the value is 0.25: a quarter of the way from 0 to 1, just as 0.5 is a quarter of the way
  // from time 0 to time 2.
  envelopes->setValue(dimmer, 2.0, 1.0);
  LWEnvKeyframeID start = envelopes->setValue(dimmer, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(envelopes->evaluate(dimmer, 0.5), 0.25);
  EXPECT_EQ(envelopes->numKeys(dimmer), 2);
  EXPECT_EQ(envelopes->nextKey(dimmer, nullptr), start) << "keys come in time order";
  LWEnvKeyframeID end = envelopes->nextKey(dimmer, start);
  EXPECT_EQ(envelopes->keyTime(dimmer, end), 2.0);
  EXPECT_EQ(envelopes->keyValue(dimmer, end), 1.0);
  EXPECT_EQ(envelopes->nextKey(dimmer, end), nullptr);
  envelopes->destroyKey(dimmer, start);
  // With only the key at time 2 left, time 0 lies before it and takes its value, 1.
  EXPECT_EQ(envelopes->evaluate(dimmer, 0.0), 1.0);

  // After destroy the handle is stale: the channel has no name and setValue returns null.
  envelopes->destroy(dimmer);
  EXPECT_EQ(channels->channelName(dimmer), nullptr);
  EXPECT_EQ(envelopes->setValue(dimmer, 0.0, 1.0), nullptr);
}

TEST_F(ChannelServicesTest, ParametersGiveTheirValueAtATime) {
  LWChanGroupID group = channels->createGroup("Node", nullptr);
  LWVParmID threshold = vparms->create(LWVP_PERCENT, "Weight Threshold", group);
  ASSERT_NE(threshold, nullptr);
  EXPECT_EQ(vparms->type(threshold), LWVP_PERCENT);
  const double half = 0.5, full = 1.0;
  // setVal without keys gives one value for every time, so time 7 reads 0.5 and the parameter is
  // not animated. getVal's result is the component count: 1 for a percent and 3 for a colour.
  vparms->setVal(threshold, 0.0, &half);
  double value = 0;
  EXPECT_EQ(vparms->getVal(threshold, 7.0, &value), 1);
  EXPECT_EQ(value, 0.5);
  EXPECT_FALSE(vparms->isAnimated(threshold));
  EXPECT_EQ(vparms->envelope(threshold, 0), nullptr);

  // Two keys make the parameter animated and give it an envelope named after it, in its group. At
  // 0.5 it reads 0.75, midway between 0.5 and 1.
  vparms->setKey(threshold, 0.0, &half);
  vparms->setKey(threshold, 1.0, &full);
  vparms->getVal(threshold, 0.5, &value);
  EXPECT_DOUBLE_EQ(value, 0.75);
  LWEnvelopeID envelope = vparms->envelope(threshold, 0);
  EXPECT_STREQ(channels->channelName(envelope), "Weight Threshold");
  EXPECT_EQ(channels->channelParent(envelope), group);
  // Destroying the envelope through the envelope service leaves it in place, since the parameter
  // owns it. Destroying the parameter empties the group.
  envelopes->destroy(envelope);
  EXPECT_NE(channels->channelName(envelope), nullptr) << "it belongs to the parameter";

  vparms->destroy(threshold);
  EXPECT_EQ(vparms->getVal(threshold, 0.0, &value), 0);
  EXPECT_EQ(channels->nextChannel(group, nullptr), nullptr);
  EXPECT_EQ(vparms->create(0x99, "bad", nullptr), nullptr);
}

// copy returns 0 and carries the keys over between two colour parameters. Between a colour and a
// float it returns 1.
TEST_F(ChannelServicesTest, CopyNeedsTheSameType) {
  LWVParmID tint = vparms->create(LWVP_COLOR, "Tint", nullptr);
  LWVParmID other = vparms->create(LWVP_COLOR, "Other", nullptr);
  LWVParmID scalar = vparms->create(LWVP_FLOAT, "Scalar", nullptr);
  const double red[3] = {1, 0, 0};
  vparms->setKey(tint, 3.0, red);
  EXPECT_EQ(vparms->copy(other, tint), 0);
  double out[3];
  EXPECT_EQ(vparms->getVal(other, 3.0, out), 3);
  EXPECT_THAT(out, ElementsAre(1, 0, 0));
  EXPECT_TRUE(vparms->isAnimated(other));
  EXPECT_EQ(vparms->copy(scalar, tint), 1);
}

// Runs each storage test once per block encoding.
class ParameterStorageTest : public ChannelServicesTest,
                             public ::testing::WithParamInterface<blocks::Encoding> {};

// Saved inside a plug-in's own block, as a module saves it, and loaded into a
// fresh parameter.
TEST_P(ParameterStorageTest, SaveAndLoadKeepValuesAndKeys) {
  // findBlk takes a list of block identities ended by a null entry and returns the id of the block
  // it finds.
  static const LWBlockIdent kOwner{LWID_('W', 'T', 'H', 'R'), "WeightThreshold"};
  static const LWBlockIdent kOwnerList[] = {kOwner, {0, nullptr}};
  LWVParmID source = vparms->create(LWVP_FLOAT3, "Offset", nullptr);
  const double start[3] = {1, 2, 3}, later[3] = {4, 5, 6};
  // The loaded parameter is compared at 0, 5 and 10, so the midpoint only matches if both keys
  // survive the round trip.
  vparms->setVal(source, 0.0, start);
  vparms->setKey(source, 0.0, start);
  vparms->setKey(source, 10.0, later);

  blocks::SaveState save(GetParam());
  const LWSaveState *s = save.record();
  // The parameter is written inside the owner's block, so endBlk must follow save before finish.
  // save returns null when it succeeds.
  s->beginBlk(s->writeData, &kOwner, 0);
  EXPECT_EQ(vparms->save(source, s), nullptr);
  s->endBlk(s->writeData);
  std::string bytes;
  ASSERT_TRUE(save.finish(bytes)) << save.lastError();

  LWVParmID target = vparms->create(LWVP_FLOAT3, "Loaded", nullptr);
  // The block must be entered with findBlk before load reads the parameter, and left with endBlk
  // afterwards. An empty lastError shows nothing failed on the way.
  blocks::LoadState load(bytes, "saved");
  const LWLoadState *l = load.record();
  ASSERT_EQ(l->findBlk(l->readData, kOwnerList), kOwner.id);
  EXPECT_EQ(vparms->load(target, l), nullptr);
  l->endBlk(l->readData);
  EXPECT_EQ(load.lastError(), "");

  for (double time : {0.0, 5.0, 10.0}) {
    double expected[3], got[3];
    vparms->getVal(source, time, expected);
    vparms->getVal(target, time, got);
    EXPECT_THAT(got, ElementsAre(expected[0], expected[1], expected[2])) << time;
  }
  EXPECT_TRUE(vparms->isAnimated(target));
}

// A state holding nothing still loads without error, and the value set before it stays 0.25.
TEST_P(ParameterStorageTest, LoadKeepsWhatTheStateDoesNotHold) {
  LWVParmID target = vparms->create(LWVP_FLOAT, "Kept", nullptr);
  const double kept = 0.25;
  vparms->setVal(target, 0.0, &kept);
  blocks::SaveState save(GetParam());
  std::string bytes;
  ASSERT_TRUE(save.finish(bytes));
  blocks::LoadState load(bytes, "empty");
  EXPECT_EQ(vparms->load(target, load.record()), nullptr);
  double value;
  vparms->getVal(target, 0.0, &value);
  EXPECT_EQ(value, 0.25);
}

// The name generator gives the instances the suffixes Binary and Text instead of index numbers.
INSTANTIATE_TEST_SUITE_P(Encodings, ParameterStorageTest,
                         ::testing::Values(blocks::Encoding::Binary, blocks::Encoding::Text),
                         [](const auto &info) {
                           return info.param == blocks::Encoding::Binary ? "Binary" : "Text";
                         });

}  // namespace
}  // namespace host::testing

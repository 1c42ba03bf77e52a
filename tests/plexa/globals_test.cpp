/*
 * Tests plexa's handles on host globals: a GlobalBase<T> looks up the table named by
 * GlobalName<T>, and all live handles of one type or name share one acquisition that the host sees
 * released only when the last one goes. The headless host counts acquires and releases per name
 * and can withhold a name so its lookup fails. Later cases check the host-version rule, the
 * modeler test and LWMessage against scripted answers.
 */
#include <memory>
#include <vector>

#include "host_fixture.h"
#include "plexa/global.h"
#include "plexa/message.h"

namespace {
struct ProbeTable {
  int value;
};
ProbeTable probeTable{42};
constexpr const char kProbeName[] = "Probe Table";
constexpr const char kOtherName[] = "Probe Table 2";
}  // namespace

// This name is what every GlobalBase<ProbeTable> asks the host for.
template <>
struct plexa::GlobalName<ProbeTable> {
  static constexpr const char *value = kProbeName;
};

namespace {

using ProbeHandle = plexa::GlobalBase<ProbeTable>;

class GlobalsTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Both names lead to the same table, so handles named differently can be counted apart.
    host().globals().define(kProbeName, &probeTable);
    host().globals().define(kOtherName, &probeTable);
  }
};

TEST_F(GlobalsTest, HandlesShareOneAcquisitionReleasedByTheLast) {
  auto handles = std::vector<std::unique_ptr<ProbeHandle>>();
  for (int i = 0; i < 3; ++i) handles.push_back(std::make_unique<ProbeHandle>());
  // Each construction counts as an acquire, but only one release is expected, after the third
  // handle goes.
  EXPECT_EQ(host().globals().use(kProbeName).acquires, 3);
  ASSERT_TRUE(handles[0]->available());
  EXPECT_EQ(handles[2]->globalPtr()->value, 42);

  handles.pop_back();
  handles.pop_back();
  EXPECT_EQ(host().globals().use(kProbeName).releases, 0);
  handles.pop_back();
  EXPECT_EQ(host().globals().use(kProbeName).releases, 1);
  EXPECT_FALSE(host().globals().use(kProbeName).held);
}

TEST_F(GlobalsTest, MissingGlobalIsUnavailableAndNeverReleased) {
  host().globals().withhold(kProbeName);
  {
    ProbeHandle first, second;
    EXPECT_FALSE(first.available());
    EXPECT_EQ(second.globalPtr(), nullptr);
  }
  EXPECT_EQ(host().globals().use(kProbeName).acquires, 2);
  EXPECT_EQ(host().globals().use(kProbeName).releases, 0);
}

// A handle that found nothing must not give back an acquisition that a
// later handle holds.
TEST_F(GlobalsTest, FailedHandleDoesNotReleaseALaterOnesAcquisition) {
  host().globals().withhold(kProbeName);
  auto missing = std::make_unique<ProbeHandle>();
  // After reset the name must be defined again for the next handle to find it.
  host().globals().reset();
  host().globals().define(kProbeName, &probeTable);
  ProbeHandle found;
  missing.reset();
  EXPECT_EQ(host().globals().use(kProbeName).releases, 0);
  EXPECT_EQ(ProbeHandle::liveHandles(), 1);
}

TEST_F(GlobalsTest, NamedHandlesOfOneTypeCountSeparately) {
  plexa::nGlobalBase<ProbeTable, kProbeName> a;
  {
    plexa::nGlobalBase<ProbeTable, kOtherName> b;
    EXPECT_TRUE(b.available());
  }
  EXPECT_EQ(host().globals().use(kOtherName).releases, 1);
  EXPECT_EQ(host().globals().use(kProbeName).releases, 0);
  // Owned through the run-time-chosen base, as the node input functions are.
  std::unique_ptr<plexa::genericGlobal> owned =
      std::make_unique<plexa::nGlobalBase<ProbeTable, kOtherName>>();
  owned.reset();
  // The second release for kOtherName shows the handle was released through the genericGlobal
  // base.
  EXPECT_EQ(host().globals().use(kOtherName).releases, 2);
}

TEST_F(GlobalsTest, CopiedHandleIsOneMoreHandle) {
  ProbeHandle original;
  {
    ProbeHandle copy(original);
    EXPECT_EQ(ProbeHandle::liveHandles(), 2);
  }
  // The copy went, but the original still holds the acquisition, so nothing is released.
  EXPECT_EQ(host().globals().use(kProbeName).releases, 0);
}

struct VersionCase {
  int major, minor;
  bool newInputs;
};

class HostVersionRule : public HostTest, public ::testing::WithParamInterface<VersionCase> {};

// The new node input functions are chosen from host version 9.5 on, and for any later major
// version too.
TEST_P(HostVersionRule, ChoosesNodeInputFunctions) {
  const VersionCase c = GetParam();
  host().identity().setVersion(c.major, c.minor);
  plexa::readHostWords();
  EXPECT_EQ(plexa::hostVersion().major, c.major);
  EXPECT_EQ(plexa::hostVersion().minor, c.minor);
  EXPECT_EQ(plexa::hasNodeInputFuncs2(plexa::hostVersion()), c.newInputs);
}

INSTANTIATE_TEST_SUITE_P(Versions, HostVersionRule,
                         ::testing::Values(VersionCase{9, 2, false}, VersionCase{9, 4, false},
                                           VersionCase{9, 5, true}, VersionCase{9, 6, true},
                                           VersionCase{10, 0, true}, VersionCase{10, 1, true},
                                           VersionCase{11, 0, true}));

// isModeler answers from the words last read, so readHostWords follows each program change.
TEST_F(GlobalsTest, ModelerIsTheProgramWithTypeBitsOne) {
  host().identity().setProgram(LWSYS_MODELER);
  plexa::readHostWords();
  EXPECT_TRUE(plexa::isModeler());
  host().identity().setProgram(LWSYS_SCREAMER);
  plexa::readHostWords();
  EXPECT_FALSE(plexa::isModeler());
}

// With the Negative answer scripted, okCancel answers 0 and yesNoCancel 2; the error keeps both
// its lines and the okCancel record has no second line.
TEST_F(GlobalsTest, MessagesReachTheHostAndQuestionsItsAnswers) {
  plexa::LWMessage message;
  message.error("first", "second");
  host().messages().script(host::Answer::Negative);
  EXPECT_EQ(message.okCancel("title", "line"), 0);
  EXPECT_EQ(message.yesNoCancel("title", "line"), 2);

  auto records = host().messages().records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind, host::MessageKind::Error);
  EXPECT_EQ(records[0].line1, "first");
  EXPECT_EQ(records[0].line2, "second");
  EXPECT_FALSE(records[1].line2.has_value());
}

// Without the message table every call is dropped and yesNo answers 0.
TEST_F(GlobalsTest, MessagesWithoutTheHostTableDoNothing) {
  host().globals().withhold(LWMESSAGEFUNCS_GLOBAL);
  {
    plexa::LWMessage message;
    message.info("lost");
    EXPECT_EQ(message.yesNo("t", "l"), 0);
    EXPECT_TRUE(host().messages().records().empty());
  }
  // Every handle on a global shares the pointer its latest acquisition
  // found; one more handle now puts back the table for later tests.
  host().globals().reset();
  plexa::LWMessage restore;
}

}  // namespace

/*
 * Checks plexa::runCommand and runCommandLine against the headless host, which records each
 * command line it is given; every test stubs an Echo command that succeeds. runCommand writes the
 * name, a blank and the formatted arguments into a buffer of kCommandBufferSize bytes.
 */
#include <string>

#include "host_fixture.h"
#include "plexa/command.h"

namespace {

class CommandRunner : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host().commands().stub("Echo", [](std::string_view) { return 0; });
  }
  std::vector<std::string> lines() const { return host().commands().lines(); }
};

TEST_F(CommandRunner, FormatsNameBlankArguments) {
  EXPECT_EQ(plexa::runCommand("Echo", "\"%s\" %d", "a b", 7), 0);
  EXPECT_EQ(plexa::runCommand("Echo"), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Echo \"a b\" 7", "Echo"}));
}

TEST_F(CommandRunner, UnknownCommandGivesTheHostsError) {
  EXPECT_NE(plexa::runCommand("NoSuchCommand"), 0);
}

// A line cut to the buffer could run something other than what was asked.
TEST_F(CommandRunner, RefusesWhatDoesNotFitAndRunsNothing) {
  // With the 5 characters of "Echo " this makes kCommandBufferSize - 1 characters, the longest
  // line that leaves room for the closing zero; lineTooLong reaches exactly kCommandBufferSize and
  // so is refused.
  const std::string fits(plexa::kCommandBufferSize - 1 - 5, 'x');  // "Echo " + fits
  const std::string argumentTooLong(plexa::kCommandBufferSize, 'x');
  const std::string lineTooLong(plexa::kCommandBufferSize - 5, 'x');

  EXPECT_EQ(plexa::runCommand("Echo", "%s", fits.c_str()), 0);
  EXPECT_EQ(plexa::runCommand("Echo", "%s", argumentTooLong.c_str()), plexa::kCommandTooLong);
  EXPECT_EQ(plexa::runCommand("Echo", "%s", lineTooLong.c_str()), plexa::kCommandTooLong);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].size(), plexa::kCommandBufferSize - 1u);
}

// The line is taken by reference and left empty after it is run.
TEST_F(CommandRunner, PreparedLineIsHandedOverAndEmptied) {
  std::string line = "Echo prepared";
  EXPECT_EQ(plexa::runCommandLine(line), 0);
  EXPECT_TRUE(line.empty());
  EXPECT_EQ(lines(), (std::vector<std::string>{"Echo prepared"}));
}

}  // namespace

/*
 * Tests the command interpreter: a line is split into its first word, the command name, and the
 * rest, its arguments, then handed to a stubbed or defined handler whose integer result is
 * returned. Every run is appended to the interpreter's records in the order received, with its
 * outcome, result and any exception text. This includes unknown, empty and null lines and runs
 * nested inside another command. The fixture resets the host around each case, so stubs, records
 * and lines start empty.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/commands.h>

#include "fixtures/testmodule/testmodule.h"
#include "host_fixture.h"

namespace host {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using testing::HostTest;
using testing::testModulePath;

class CommandsTest : public HostTest {
 protected:
  CommandInterpreter &commands() { return host().commands(); }

  // A command that remembers the arguments it was given and returns `result`.
  void stubRecording(const std::string &name, int result = 0) {
    // The stub captures this, so each call appends its argument text to received; the stub's
    // result is what the interpreter returns for that line.
    commands().stub(name, [this, result](std::string_view args) {
      received.emplace_back(args);
      return result;
    });
  }

  // Argument text of every call to a recording stub, in call order; a test that reuses stubs
  // across cases clears it per case.
  std::vector<std::string> received;
};

TEST_F(CommandsTest, DispatchesOnTheFirstWordWithTheRestAsArguments) {
  stubRecording("Surf_SetSurf", 0);
  stubRecording("StatusMsg", 5);

  struct Case {
    const char *line;
    int result;
    const char *args;
  };
  // Leading blanks, a tab after the name and a trailing CR LF are stripped, while inner runs of
  // spaces survive: "  StatusMsg   two  words \r\n" yields the arguments "two  words".
  const Case cases[] = {
      {"Surf_SetSurf Floor", 0, "Floor"},
      {"  StatusMsg   two  words \r\n", 5, "two  words"},
      {"StatusMsg", 5, ""},
      {"StatusMsg\tafter a tab", 5, "after a tab"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    received.clear();
    // The static function() entry reaches the same interpreter as commands(), since the stubs
    // registered there see its calls.
    EXPECT_EQ(CommandInterpreter::function()(c.line), c.result);
    EXPECT_THAT(received, ElementsAre(c.args));
  }
}

TEST_F(CommandsTest, UnknownNullAndEmptyLinesFailAndAreLogged) {
  stubRecording("StatusMsg");

  // "statusmsg hello" shows that names are matched case-sensitively; the null line is also
  // answered with kCommandUnknown.
  const char *lines[] = {"statusmsg hello", "NoSuchCommand", "", "   ", nullptr};
  for (const char *line : lines) {
    SCOPED_TRACE(line ? line : "null");
    EXPECT_EQ(commands().run(line), kCommandUnknown);
  }
  EXPECT_TRUE(received.empty());

  // All five lines are recorded though none ran; the first keeps its first word as the name, and
  // the null line has no line text at all, not an empty one.
  std::vector<CommandRecord> records = commands().records();
  ASSERT_EQ(records.size(), 5u);
  for (const CommandRecord &record : records) {
    EXPECT_EQ(record.outcome, CommandOutcome::Unknown);
    EXPECT_EQ(record.result, kCommandUnknown);
  }
  EXPECT_EQ(records[0].name, "statusmsg");
  EXPECT_EQ(records[4].line, std::nullopt);
}

TEST_F(CommandsTest, LogsWhatEachCommandDidInTheOrderReceived) {
  // Outer runs Inner from inside its handler, so Outer returns Inner's 3 and its record comes
  // before the nested one.
  commands().stub("Outer", [this](std::string_view) { return commands().run("Inner x"); });
  stubRecording("Inner", 3);
  // The exception becomes kCommandFailed, with outcome Failed and the exception text kept in the
  // record.
  commands().stub("Throws", [](std::string_view) -> int { throw std::runtime_error("no scene"); });

  EXPECT_EQ(commands().run("Outer"), 3);
  EXPECT_EQ(commands().run("Throws now"), kCommandFailed);

  // Fields in order: line, name, arguments, outcome, result, error text.
  EXPECT_THAT(commands().records(),
              ElementsAre(FieldsAre("Outer", "Outer", "", CommandOutcome::Ran, 3, ""),
                          FieldsAre("Inner x", "Inner", "x", CommandOutcome::Ran, 3, ""),
                          FieldsAre("Throws now", "Throws", "now", CommandOutcome::Failed,
                                    kCommandFailed, "no scene")));
}

TEST_F(CommandsTest, StubsShadowHostCommandsUntilClear) {
  commands().define("TestHostCommand", [](std::string_view) { return 0; });
  commands().stub("TestHostCommand", [](std::string_view) { return 9; });
  EXPECT_EQ(commands().run("TestHostCommand"), 9);

  // The reset drops the stub but keeps the defined command, which answers 0 again. Only the run
  // after the reset remains in the records.
  host().reset();
  EXPECT_TRUE(commands().knows("TestHostCommand"));
  EXPECT_EQ(commands().run("TestHostCommand"), 0);
  EXPECT_EQ(commands().records().size(), 1u);
}

TEST_F(CommandsTest, LayoutGenericRecordRunsLinesThroughTheInterpreter) {
  stubRecording("TestEcho", 4);
  // The record's evaluate callback, called with its data, runs a line through this interpreter;
  // lines() lists every line given, known or not.
  LWLayoutGeneric generic = commands().layoutGeneric();

  EXPECT_EQ(generic.evaluate(generic.data, "TestEcho hi"), 4);
  EXPECT_EQ(generic.evaluate(generic.data, "Nope"), kCommandUnknown);
  EXPECT_THAT(commands().lines(), ElementsAre("TestEcho hi", "Nope"));
}

TEST_F(CommandsTest, ALayoutGenericServerIssuesCommandsThroughItsRecord) {
  stubRecording("TestEcho", 6);
  ModuleFile &module = host().loadModule(testModulePath("testmodule"));
  LWLayoutGeneric generic = commands().layoutGeneric();

  // The test module's generic server issues TESTMODULE_COMMAND through the record, and the stub's
  // 6 comes back as the activation result.
  EXPECT_EQ(module.activate(LWLAYOUTGENERIC_CLASS, TESTMODULE_GENERIC, 1, &generic), 6);
  EXPECT_THAT(commands().lines(), ElementsAre(TESTMODULE_COMMAND));
  EXPECT_THAT(received, ElementsAre("from the generic"));
}

}  // namespace
}  // namespace host

/*
 * Tests the message log behind the LWMessageFuncs table. Each call is recorded with kind, title,
 * both lines and any button returned, a null line kept as absent. Questions take answers from a
 * scripted queue, then confirm once it is empty, unless a cancelUnanswered callback is set, which
 * cancels and reports them. buttonFor maps answers to each kind's numbering, and parseAnswer reads
 * words in any case. An echo stream gets each record as it is logged, and clear empties records
 * and script alike.
 */
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/messages.h>

#include "host_fixture.h"

namespace host {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using testing::HostTest;
using ::testing::IsEmpty;

class MessagesTest : public HostTest {
 protected:
  LWMessageFuncs &table() { return *MessageLog::table(); }
  MessageLog &log() { return host().messages(); }
};

TEST_F(MessagesTest, LogsEveryKindWithNullLinesAbsent) {
  table().info("info line", "second");
  table().error("error line", nullptr);
  table().warning(nullptr, "only second");

  using Text = std::optional<std::string>;
  // Fields in order: kind, title, first line, second line, button; info, error and warning calls
  // have no title and no button.
  EXPECT_THAT(log().records(), ElementsAre(FieldsAre(MessageKind::Info, Text(), Text("info line"),
                                                     Text("second"), std::optional<int>()),
                                           FieldsAre(MessageKind::Error, Text(), Text("error line"),
                                                     Text(), std::optional<int>()),
                                           FieldsAre(MessageKind::Warning, Text(), Text(),
                                                     Text("only second"), std::optional<int>())));
  EXPECT_THAT(log().records(MessageKind::Error),
              ElementsAre(FieldsAre(MessageKind::Error, Text(), Text("error line"), Text(),
                                    std::optional<int>())));
}

TEST_F(MessagesTest, QuestionsAreAnsweredFromTheScriptThenAffirmatively) {
  // Answers are used in order: Negative on yesNoCan gives 1 and Cancel gives 0. Negative on
  // okCancel also gives 0, as that kind numbers both alike.
  log().script({Answer::Negative, Answer::Cancel, Answer::Negative});

  EXPECT_EQ(table().yesNoCan("Title", "first", nullptr), 1);   // No
  EXPECT_EQ(table().yesNoCan("Title", "second", nullptr), 0);  // Cancel
  EXPECT_EQ(table().okCancel("Title", "third", nullptr), 0);   // Cancel
  EXPECT_EQ(log().pendingAnswers(), 0u);
  // An empty script confirms.
  EXPECT_EQ(table().yesNoCan("Title", "fourth", nullptr), 2);
  EXPECT_EQ(table().yesNo("Title", "fifth", nullptr), 1);

  std::vector<MessageRecord> records = log().records();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].title, "Title");
  EXPECT_EQ(records[0].line1, "first");
  EXPECT_EQ(records[0].line2, std::nullopt);
  std::vector<int> buttons;
  for (const MessageRecord &record : records) buttons.push_back(record.button.value_or(-1));
  EXPECT_THAT(buttons, ElementsAre(1, 0, 0, 2, 1));
}

// A run without a person: what nobody answered is cancelled and reported,
// until the report is taken away again.
TEST_F(MessagesTest, UnansweredQuestionsCanBeCancelledAndReported) {
  std::vector<std::string> reported;
  // The scripted answer is used first; after it, yesNoCan and okCancel are cancelled and reported.
  // Clearing the callback with nullptr restores confirming, and all four questions are still
  // recorded.
  log().cancelUnanswered(
      [&](const MessageRecord &question) { reported.push_back(question.line1.value_or("")); });
  log().script(Answer::Affirmative);
  EXPECT_EQ(table().yesNo("Title", "answered", nullptr), 1);
  EXPECT_EQ(table().yesNoCan("Title", "nobody", nullptr), 0);
  EXPECT_EQ(table().okCancel("Title", "nobody either", nullptr), 0);
  log().cancelUnanswered(nullptr);
  EXPECT_EQ(table().yesNo("Title", "confirmed again", nullptr), 1);
  EXPECT_THAT(reported, ElementsAre("nobody", "nobody either"));
  EXPECT_EQ(log().records().size(), 4u);
}

TEST(MessageAnswerTest, ButtonsFollowEachQuestionsNumbering) {
  struct Case {
    MessageKind kind;
    int affirmative, negative, cancel;
  };
  // Affirmative, negative and cancel button numbers for each kind; only YesNoCancel gives the
  // three distinct values.
  const Case cases[] = {
      {MessageKind::OkCancel, 1, 0, 0},
      {MessageKind::YesNo, 1, 0, 0},
      {MessageKind::YesNoCancel, 2, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(toString(c.kind));
    EXPECT_EQ(buttonFor(c.kind, Answer::Affirmative), c.affirmative);
    EXPECT_EQ(buttonFor(c.kind, Answer::Negative), c.negative);
    EXPECT_EQ(buttonFor(c.kind, Answer::Cancel), c.cancel);
  }
}

TEST(MessageAnswerTest, ParsesAnswerWordsInAnyCase) {
  EXPECT_EQ(parseAnswer("yes"), Answer::Affirmative);
  EXPECT_EQ(parseAnswer("OK"), Answer::Affirmative);
  EXPECT_EQ(parseAnswer("No"), Answer::Negative);
  EXPECT_EQ(parseAnswer("cancel"), Answer::Cancel);
  // Only whole words count: "y" and the empty text give nullopt.
  EXPECT_EQ(parseAnswer("y"), std::nullopt);
  EXPECT_EQ(parseAnswer(""), std::nullopt);
}

TEST_F(MessagesTest, EchoWritesEachRecordAsItIsLogged) {
  std::ostringstream echo;
  log().setEcho(&echo);
  table().error("An exception occured in X:", "bad input");
  log().script(Answer::Negative);
  table().yesNo("Question", "Go on?", nullptr);
  log().setEcho(nullptr);

  // Each echo line is the kind, the first and second lines joined by " | ", and for a question "
  // -> " with the button.
  EXPECT_EQ(echo.str(),
            "error: An exception occured in X: | bad input\n"
            "yesNo: Question | Go on? -> 0\n");
}

// Adaptors report failures of evaluation from the render threads.
TEST_F(MessagesTest, ErrorsFromManyThreadsAreAllLogged) {
  // Four threads of 200 errors each must leave exactly 800 error records.
  constexpr int kThreads = 4, kErrors = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < kErrors; ++i) table().error("An exception occured", "in a thread");
    });
  }
  for (std::thread &thread : threads) thread.join();

  EXPECT_EQ(log().records(MessageKind::Error).size(), std::size_t{kThreads * kErrors});
}

TEST_F(MessagesTest, ClearEmptiesTheLogAndTheScript) {
  // The script's pending answer goes with the records.
  log().script(Answer::Cancel);
  table().info("line", nullptr);
  log().clear();

  EXPECT_THAT(log().records(), IsEmpty());
  EXPECT_EQ(log().pendingAnswers(), 0u);
}

}  // namespace
}  // namespace host

// "Info Messages 2": the host's message boxes, kept as a log, with questions
// answered by a script instead of a user.
#ifndef HOST_MESSAGES_H
#define HOST_MESSAGES_H

#include <deque>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lwsdk/host.h>

namespace host {

enum class MessageKind { Info, Error, Warning, OkCancel, YesNo, YesNoCancel };

// "info", "error", "warning", "okCancel", "yesNo", "yesNoCan".
const char *toString(MessageKind kind);

// A scripted answer, independent of the buttons a question shows.
enum class Answer {
  Affirmative,  // OK or Yes
  Negative,     // No; Cancel for an OK/Cancel question
  Cancel        // Cancel; No for a Yes/No question
};

// The button number a question of `kind` returns for `answer`, as the message
// table defines them: okCancel 1 OK / 0 Cancel, yesNo 1 Yes / 0 No,
// yesNoCan 2 Yes / 1 No / 0 Cancel. Not meaningful for Info, Error, Warning.
int buttonFor(MessageKind kind, Answer answer);

// "yes", "ok" -> Affirmative; "no" -> Negative; "cancel" -> Cancel (any case).
// Null when the text is none of these.
std::optional<Answer> parseAnswer(std::string_view text);

// One call the module made.
struct MessageRecord {
  MessageKind kind = MessageKind::Info;
  std::optional<std::string> title;  // questions only
  std::optional<std::string> line1;  // absent when the module passed null
  std::optional<std::string> line2;
  std::optional<int> button;  // the button returned, for questions
};

// "kind: title | line1 | line2 -> button", absent parts left out.
std::ostream &operator<<(std::ostream &out, const MessageRecord &record);

// The log and the answer script. Thread-safe: adaptors report errors from
// render threads.
class MessageLog {
 public:
  // The process-wide log, which the host's message table serves.
  static MessageLog &instance();
  // The static "Info Messages 2" table. Its functions act on the process-wide
  // log (instance()), so the pointer stays valid for
  // the whole process.
  static LWMessageFuncs *table();

  // What the table's functions do. Null lines are accepted and logged absent.
  void tell(MessageKind kind, const char *line1, const char *line2);
  // Answers from the script, or Affirmative when the script is empty: a
  // script-less run behaves like a user who confirms every question.
  int ask(MessageKind kind, const char *title, const char *line1, const char *line2);

  // Queues answers for the next questions, first in first out.
  void script(std::initializer_list<Answer> answers);
  void script(Answer answer);
  // Answers not used yet; a test that scripted answers can check that every
  // one was asked for.
  std::size_t pendingAnswers() const;
  // From now on a question with no scripted answer is cancelled (instead of
  // confirmed) and handed to `report`, so that a run without a person says
  // what it was asked. Null: back to confirming.
  void cancelUnanswered(std::function<void(const MessageRecord &)> report);

  std::vector<MessageRecord> records() const;
  std::vector<MessageRecord> records(MessageKind kind) const;

  // Also writes each record to `out` as it is logged (null: silent, the
  // default). The command-line program echoes to stderr.
  void setEcho(std::ostream *out);

  // Empties the log and the script; echo stays.
  void clear();

 private:
  void append(MessageRecord record);  // with mutex_ held

  mutable std::mutex mutex_;
  std::vector<MessageRecord> records_;
  std::deque<Answer> script_;
  std::function<void(const MessageRecord &)> unanswered_;
  std::ostream *echo_ = nullptr;
};

}  // namespace host

#endif

/*
 * Stands in for the host's message functions. The free functions in messageTable forward each call
 * to one MessageLog, which records it and, for questions, picks a button. Answers come from a
 * queued script first. With none queued, a registered unanswered handler makes the answer Cancel
 * and is shown the record; otherwise the answer is affirmative. Each record can be echoed to a
 * stream as it is appended, and all of the log's state is guarded by one mutex.
 */
#include "host/messages.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>

namespace host {
namespace {

std::optional<std::string> text(const char *line) {
  return line ? std::optional<std::string>(line) : std::nullopt;
}

MessageLog &current() {
  return MessageLog::instance();
}

void info(const char *line1, const char *line2) {
  current().tell(MessageKind::Info, line1, line2);
}
void error(const char *line1, const char *line2) {
  current().tell(MessageKind::Error, line1, line2);
}
void warning(const char *line1, const char *line2) {
  current().tell(MessageKind::Warning, line1, line2);
}
int okCancel(const char *title, const char *line1, const char *line2) {
  return current().ask(MessageKind::OkCancel, title, line1, line2);
}
int yesNo(const char *title, const char *line1, const char *line2) {
  return current().ask(MessageKind::YesNo, title, line1, line2);
}
int yesNoCan(const char *title, const char *line1, const char *line2) {
  return current().ask(MessageKind::YesNoCancel, title, line1, line2);
}

// Entries are positional, so their order follows the members of LWMessageFuncs.
LWMessageFuncs messageTable = {info, error, warning, okCancel, yesNo, yesNoCan};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const char *toString(MessageKind kind) {
  switch (kind) {
    case MessageKind::Info:
      return "info";
    case MessageKind::Error:
      return "error";
    case MessageKind::Warning:
      return "warning";
    case MessageKind::OkCancel:
      return "okCancel";
    case MessageKind::YesNo:
      return "yesNo";
    case MessageKind::YesNoCancel:
      return "yesNoCan";
  }
  return "?";
}

// For yes/no/cancel questions yes gives 2, no 1 and cancel 0. For two-button questions affirmative
// gives 1 and both Negative and Cancel give 0, so a Cancel answered to a yesNo reads as No.
int buttonFor(MessageKind kind, Answer answer) {
  if (kind == MessageKind::YesNoCancel) {
    switch (answer) {
      case Answer::Affirmative:
        return 2;
      case Answer::Negative:
        return 1;
      case Answer::Cancel:
        return 0;
    }
  }
  return answer == Answer::Affirmative ? 1 : 0;
}

// Case is ignored, so "OK" and "Yes" both give Affirmative; any other text gives nullopt.
std::optional<Answer> parseAnswer(std::string_view text) {
  if (equalsIgnoringCase(text, "yes") || equalsIgnoringCase(text, "ok")) {
    return Answer::Affirmative;
  }
  if (equalsIgnoringCase(text, "no")) return Answer::Negative;
  if (equalsIgnoringCase(text, "cancel")) return Answer::Cancel;
  return std::nullopt;
}

// Prints the kind, then each present part, the first after a space and later ones after " | ",
// then the button if any: e.g. "yesNo: Save? | Keep changes -> 1".
std::ostream &operator<<(std::ostream &out, const MessageRecord &record) {
  out << toString(record.kind) << ":";
  const char *separator = " ";
  for (const auto &part : {record.title, record.line1, record.line2}) {
    if (!part) continue;
    out << separator << *part;
    separator = " | ";
  }
  if (record.button) out << " -> " << *record.button;
  return out;
}

MessageLog &MessageLog::instance() {
  static MessageLog log;
  return log;
}

LWMessageFuncs *MessageLog::table() {
  return &messageTable;
}

void MessageLog::tell(MessageKind kind, const char *line1, const char *line2) {
  std::lock_guard lock(mutex_);
  append({kind, std::nullopt, text(line1), text(line2), std::nullopt});
}

int MessageLog::ask(MessageKind kind, const char *title, const char *line1, const char *line2) {
  std::lock_guard lock(mutex_);
  Answer answer = Answer::Affirmative;
  // A scripted answer is consumed whatever the kind; buttonFor decides what it means for this
  // question.
  const bool answered = !script_.empty();
  if (answered) {
    answer = script_.front();
    script_.pop_front();
  } else if (unanswered_) {
    answer = Answer::Cancel;
  }
  int button = buttonFor(kind, answer);
  MessageRecord record{kind, text(title), text(line1), text(line2), button};
  // Only unscripted questions reach the handler, and it sees the record before it is appended.
  if (!answered && unanswered_) unanswered_(record);
  append(std::move(record));
  return button;
}

void MessageLog::cancelUnanswered(std::function<void(const MessageRecord &)> report) {
  std::lock_guard lock(mutex_);
  unanswered_ = std::move(report);
}

void MessageLog::script(std::initializer_list<Answer> answers) {
  std::lock_guard lock(mutex_);
  script_.insert(script_.end(), answers.begin(), answers.end());
}

void MessageLog::script(Answer answer) {
  script({answer});
}

std::size_t MessageLog::pendingAnswers() const {
  std::lock_guard lock(mutex_);
  return script_.size();
}

std::vector<MessageRecord> MessageLog::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<MessageRecord> MessageLog::records(MessageKind kind) const {
  std::lock_guard lock(mutex_);
  std::vector<MessageRecord> found;
  std::copy_if(records_.begin(), records_.end(), std::back_inserter(found),
               [kind](const MessageRecord &record) { return record.kind == kind; });
  return found;
}

void MessageLog::setEcho(std::ostream *out) {
  std::lock_guard lock(mutex_);
  echo_ = out;
}

// The echo stream and the unanswered handler stay in place.
void MessageLog::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
  script_.clear();
}

void MessageLog::append(MessageRecord record) {
  // Both callers hold mutex_ here, so echoed lines from this log do not interleave.
  if (echo_) *echo_ << record << '\n';
  records_.push_back(std::move(record));
}

}  // namespace host

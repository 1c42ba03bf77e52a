/*
 * Turns a scripted user's actions, given as command-line options or script files, into UserAction
 * records, then checks and runs them. collectActions follows the options in the order they were
 * typed and expands each --script file in its place through readScript. checkAnswers parses every
 * answer without touching any service. queueAnswers hands dialog, form, question and file answers
 * to the host's singleton services and has them report unanswered ones on a stream, which
 * forgetAnswers detaches again. After the session, unusedAnswers reads what those services still
 * hold, and performActions runs alert, set, click and pick in order.
 */
#include "user_script.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <lwsdk/files.h>
#include <lwsdk/interface.h>
#include <lwsdk/panel.h>

#include <host/host.h>
#include <host/panels/classic_service.h>
#include <host/panels/classic_text.h>
#include <host/panels/xpanel_service.h>
#include <host/panels/xpanel_text.h>
#include <host/services/scene_services.h>

namespace host::cli {
namespace {

using panels::ControlRef;
using panels::ControlType;
using panels::UserScript;

// Options of a scripted user, as spelled in a script file.
const char *const kVerbs[] = {"set",    "click", "pick",  "dialog", "form",
                              "answer", "file",  "alert", "script"};

// Returns the text without leading and trailing whitespace, so all-whitespace text becomes empty;
// the cast to unsigned char keeps std::isspace defined for bytes above 127.
std::string trim(const std::string &text) {
  std::size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// Folds ASCII letters only, through the same unsigned char cast, so verbs and keywords match in
// any case.
std::string lower(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "a; b ;c" -> {"a", "b", "c"}; empty parts are dropped.
std::vector<std::string> splitSteps(const std::string &text) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  // A step's text cannot hold a ';', since every ';' ends a step; trimming before the empty test
  // also drops parts that are only blanks, so "ok; ;" yields just {"ok"}.
  for (std::string part; std::getline(in, part, ';');) {
    part = trim(part);
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// Reads a non-negative decimal int that fills the whole text, so "12ms" fails because used is 2 of
// 4. std::stoi skips leading whitespace and accepts a '+', so " 5" and "+5" pass. Both of its
// exceptions, invalid_argument and out_of_range, derive from logic_error; zeroing used routes them
// to the single error message that names `what`.
int parseCount(const std::string &text, const char *what) {
  std::size_t used = 0;
  int value = -1;
  try {
    value = std::stoi(text, &used, 10);
  } catch (const std::logic_error &) {
    used = 0;
  }
  if (text.empty() || used != text.size() || value < 0) {
    throw std::invalid_argument("\"" + text + "\" is not " + what);
  }
  return value;
}

// "#2" is the third control of a kind; anything else a label.
ControlRef controlRef(const std::string &text, ControlType type) {
  // A lone "#" is taken as a label because the size must exceed one; "#x" throws instead of
  // falling back to a label.
  if (text.size() > 1 && text[0] == '#') {
    return ControlRef::nth(type, parseCount(text.substr(1), "a control number"));
  }
  return ControlRef::labelled(text);
}

// One step of a list dialog:
//   [ctrl|shift|double] row N [in LIST]   press LABEL   type FIELD=TEXT
//   wait MS   ok   cancel   close
void addDialogStep(UserScript &script, const std::string &step) {
  std::istringstream in(step);
  std::string word;
  in >> word;
  std::string rest;
  std::getline(in, rest);
  rest = trim(rest);
  const std::string verb = lower(word);
  if (verb == "ok") {
    script.ok();
  } else if (verb == "cancel") {
    script.cancel();
  } else if (verb == "close") {
    script.closeWindow();
  } else if (verb == "press") {
    if (rest.empty()) throw std::invalid_argument("press needs a button's label");
    script.press(rest);
  } else if (verb == "wait") {
    script.wait(parseCount(rest, "a number of milliseconds"));
  } else if (verb == "type") {
    // The split is at the first '=', so TEXT may itself contain '='. The field name is trimmed,
    // while TEXT keeps inner spaces and loses only the trailing ones that the earlier trim of rest
    // removed.
    const auto equals = rest.find('=');
    if (equals == std::string::npos) throw std::invalid_argument("expected type FIELD=TEXT");
    script.type(controlRef(trim(rest.substr(0, equals)), ControlType::String),
                rest.substr(equals + 1));
  } else {
    int qualifiers = 0;
    bool twice = false;
    std::string rowWord = verb;
    // A qualifier word moves the parse on to the next word. "double" passes no qualifier and calls
    // doubleClick, which takes none, so "ctrl" and "shift" cannot be combined with it or with each
    // other.
    if (verb == "ctrl" || verb == "shift" || verb == "double") {
      qualifiers = verb == "ctrl" ? LWPANQUAL_CTRL : verb == "shift" ? LWPANQUAL_SHIFT : 0;
      twice = verb == "double";
      std::istringstream again(rest);
      again >> rowWord;
      std::getline(again, rest);
      rest = trim(rest);
      rowWord = lower(rowWord);
    }
    if (rowWord != "row") {
      throw std::invalid_argument(
          "\"" + step +
          "\": expected [ctrl|shift|double] row N [in LIST], press LABEL, type FIELD=TEXT, "
          "wait MS, ok, cancel or close");
    }
    // Without " in ", the row is in the first list box ("#0"). The split is at the first " in ",
    // so "shift row 3 in My in List" gives row 3 of the list labelled "My in List", clicked with
    // LWPANQUAL_SHIFT.
    std::string number = rest, list = "#0";
    const auto in = rest.find(" in ");
    if (in != std::string::npos) {
      number = trim(rest.substr(0, in));
      list = trim(rest.substr(in + 4));
    }
    const int row = parseCount(number, "a row number (from 0)");
    const ControlRef ref = controlRef(list, ControlType::ListBox);
    if (twice) {
      script.doubleClick(ref, row);
    } else {
      script.click(ref, row, qualifiers);
    }
  }
}

// Empty text gives a script with no steps; the first malformed step throws std::invalid_argument
// out of addDialogStep.
UserScript parseDialog(const std::string &text) {
  UserScript script;
  for (const std::string &step : splitSteps(text)) addDialogStep(script, step);
  return script;
}

// "ID=VALUE; ID=VALUE; ok|cancel" (ok when neither is given).
panels::FormAnswer parseForm(const std::string &text) {
  panels::FormAnswer answer;
  for (const std::string &step : splitSteps(text)) {
    const std::string word = lower(step);
    // Steps go left to right, so of several ok/cancel words the last one decides.
    if (word == "ok" || word == "cancel") {
      answer.confirm = word == "ok";
      continue;
    }
    const auto equals = step.find('=');
    if (equals == std::string::npos) {
      throw std::invalid_argument("\"" + step + "\": expected ID=VALUE, ok or cancel");
    }
    const std::string id = trim(step.substr(0, equals));
    std::size_t used = 0;
    unsigned long number = 0;
    try {
      // Base 0 lets std::stoul read "0x801" as 2049, "0801" as octal and "2049" as decimal. Zero,
      // anything past 32 bits and trailing junk are rejected before the narrowing cast, and VALUE
      // after the '=' is kept untrimmed.
      number = std::stoul(id, &used, 0);
    } catch (const std::logic_error &) {
      used = 0;
    }
    if (id.empty() || used != id.size() || number == 0 || number > 0xFFFFFFFFul) {
      throw std::invalid_argument("\"" + id + "\" is not a control id");
    }
    answer.typed.emplace_back(static_cast<std::uint32_t>(number), step.substr(equals + 1));
  }
  return answer;
}

// Accepts each level's name in any case, or its digit 0, 1 or 2.
int parseAlert(const std::string &text) {
  const std::string word = lower(trim(text));
  if (word == "beginner" || word == "0") return LWALERT_BEGINNER;
  if (word == "intermediate" || word == "1") return LWALERT_INTERMEDIATE;
  if (word == "expert" || word == "2") return LWALERT_EXPERT;
  throw std::invalid_argument("\"" + text + "\": expected beginner, intermediate or expert");
}

// Names a file request's type for the unanswered-request report; an unrecognised type prints as
// "unknown".
const char *requestKind(int type) {
  switch (type) {
    case FREQ_LOAD:
      return "load";
    case FREQ_SAVE:
      return "save";
    case FREQ_DIRECTORY:
      return "folder";
    default:
      return "unknown";
  }
}

void readScript(const std::string &path, std::vector<UserAction> &actions, int depth,
                const std::vector<std::string> &verbs) {
  // Depth 0 is the top file, so nine levels are read. This cap also ends a script that includes
  // itself, which would otherwise recurse without end.
  if (depth > 8) throw std::runtime_error(path + ": scripts include each other too deeply");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": cannot open the script");
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    // Dropping the '\r' accepts CRLF files, and the UTF-8 byte order mark is stripped only from
    // the first line, where an editor puts it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto space = line.find_first_of(" \t");
    // The verb ends at the first space or tab, and a missing argument becomes empty. "script" is
    // followed only when it appears in `verbs`.
    const std::string verb = lower(line.substr(0, space));
    const std::string argument = space == std::string::npos ? "" : trim(line.substr(space));
    const std::string origin = path + ":" + std::to_string(number);
    if (std::find(verbs.begin(), verbs.end(), verb) == verbs.end()) {
      std::string expected;
      for (const std::string &name : verbs) expected += (expected.empty() ? "" : ", ") + name;
      throw std::runtime_error(origin + ": \"" + verb + "\" is not an action (expected " +
                               expected + ")");
    }
    if (verb == "script") {
      // The included path is opened as written, relative to the process's working folder rather
      // than the including file, and its lines take this line's place in `actions`.
      readScript(argument, actions, depth + 1, verbs);
    } else {
      actions.push_back({verb, argument, origin});
    }
  }
}

}  // namespace

const std::vector<std::string> &userVerbs() {
  // Built once from kVerbs on first call, and then shared by collectActions and any caller passing
  // it to readScriptFile.
  static const std::vector<std::string> verbs(std::begin(kVerbs), std::end(kVerbs));
  return verbs;
}

std::vector<UserAction> readScriptFile(const std::string &path,
                                       const std::vector<std::string> &verbs) {
  std::vector<UserAction> actions;
  readScript(path, actions, 0, verbs);
  return actions;
}

void addUserOptions(CLI::App &verb, UserOptions &options) {
  // expected(1) makes each occurrence take one value, and TakeAll keeps every repeat in the order
  // typed, which collectActions relies on.
  const auto add = [&verb](const char *name, std::vector<std::string> &into, const char *help) {
    verb.add_option(name, into, help)
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  };
  add("--set", options.sets, "Set a value as the user: ID=VALUE (repeatable)");
  add("--click", options.clicks, "Click a button: ID (repeatable)");
  add("--pick", options.picks, "Pick a command menu entry: ID=INDEX (repeatable)");
  add("--dialog", options.dialogs,
      "Answer the next list dialog: steps separated by ';': [ctrl|shift|double] row N "
      "[in LIST], press LABEL, type FIELD=TEXT, wait MS, ok, cancel, close");
  add("--form", options.forms, "Answer the next form: ID=VALUE; ...; ok|cancel");
  add("--answer", options.answers, "Answer the next question: yes, no or cancel");
  add("--file", options.files, "Answer the next file request: a path, or cancel");
  add("--alert", options.alerts, "Set the alert level: beginner, intermediate or expert");
  add("--script", options.scripts, "Read actions from a file, one per line (see docs)");
}

std::vector<UserAction> collectActions(const CLI::App &verb, const UserOptions &options) {
  std::vector<UserAction> actions;
  struct Source {
    const char *option;
    const std::vector<std::string> *values;
    std::size_t next = 0;
  };
  Source sources[] = {
      {"--set", &options.sets},       {"--click", &options.clicks}, {"--pick", &options.picks},
      {"--dialog", &options.dialogs}, {"--form", &options.forms},   {"--answer", &options.answers},
      {"--file", &options.files},     {"--alert", &options.alerts}, {"--script", &options.scripts}};
  // parse_order has one entry per occurrence, in command-line order. Each source's `next` pairs
  // its n-th occurrence with its n-th value, so "--set a --click b --set c" yields set a, click b,
  // set c.
  for (const CLI::Option *option : verb.parse_order()) {
    for (Source &source : sources) {
      if (option->get_name() != source.option || source.next >= source.values->size()) continue;
      const std::string &value = (*source.values)[source.next++];
      // Skipping the two dashes makes the verb match a script line's verb.
      const std::string verbName = source.option + 2;
      if (verbName == "script") {
        readScript(value, actions, 0, userVerbs());
      } else {
        actions.push_back({verbName, value, std::string(source.option) + " " + value});
      }
    }
  }
  return actions;
}

namespace {

Answer parseQuestionAnswer(const std::string &text) {
  const auto answer = parseAnswer(trim(text));
  if (!answer) throw std::invalid_argument("expected yes, no or cancel");
  return *answer;
}

// Runs `each` on every answer and alert level, naming where a malformed one
// was given.
template <class Each>
void forEachAnswer(const std::vector<UserAction> &actions, const Each &each) {
  for (const UserAction &action : actions) {
    try {
      each(action);
    } catch (const std::logic_error &error) {
      throw std::runtime_error(action.origin + ": " + error.what());
    }
  }
}

}  // namespace

void checkAnswers(const std::vector<UserAction> &actions) {
  // set, click, pick and alert-free actions fall through untouched; each parse result is
  // discarded, and only whether it throws matters.
  forEachAnswer(actions, [](const UserAction &action) {
    if (action.verb == "dialog") {
      parseDialog(action.argument);
    } else if (action.verb == "form") {
      parseForm(action.argument);
    } else if (action.verb == "answer") {
      parseQuestionAnswer(action.argument);
    } else if (action.verb == "file") {
      if (trim(action.argument).empty()) throw std::invalid_argument("expected a path or cancel");
    } else if (action.verb == "alert") {
      parseAlert(action.argument);
    }
  });
}

// alert is not queued here; performActions applies it when its turn comes.
void queueAnswers(const std::vector<UserAction> &actions, std::ostream &out) {
  auto &services = SceneServices::instance();
  auto &classic = panels::ClassicPanelService::instance();
  auto &xpanels = panels::XPanelService::instance();
  forEachAnswer(actions, [&](const UserAction &action) {
    if (action.verb == "dialog") {
      classic.scriptNextOpen(parseDialog(action.argument).setOrigin(action.origin));
    } else if (action.verb == "form") {
      panels::FormAnswer answer = parseForm(action.argument);
      answer.origin = action.origin;
      xpanels.answerNextForm(std::move(answer));
    } else if (action.verb == "answer") {
      Host::instance().messages().script(parseQuestionAnswer(action.argument));
    } else if (action.verb == "file") {
      // "cancel" is matched in any case after trimming; anything else is passed on as the chosen
      // path.
      if (lower(trim(action.argument)) == "cancel") {
        services.fileRequests().cancel();
      } else {
        services.fileRequests().choose(action.argument);
      }
    }
  });

  // The callbacks keep this pointer after queueAnswers returns, so forgetAnswers has to clear them
  // before `out` goes away.
  std::ostream *report = &out;
  classic.reportUnanswered([report](const panels::ClassicPanel &panel) {
    *report << "unanswered dialog, closed:\n";
    panels::printClassicPanel(*report, panel);
  });
  xpanels.reportUnanswered([report](const panels::XPanel &panel) {
    *report << "unanswered form \"" << panel.design().title << "\", cancelled:\n";
    panels::printXPanel(*report, panel);
  });
  Host::instance().messages().cancelUnanswered([report](const MessageRecord &question) {
    *report << "unanswered question, cancelled: " << question << '\n';
  });
  services.fileRequests().reportUnanswered([report](const FileRequestRecord &request) {
    *report << "unanswered file request, cancelled: \"" << request.title << "\" ("
            << requestKind(request.reqType) << ", \"" << request.fileType << "\")\n";
  });
}

void forgetAnswers() {
  auto &classic = panels::ClassicPanelService::instance();
  auto &xpanels = panels::XPanelService::instance();
  // Passing nullptr replaces every callback that queueAnswers installed.
  classic.reportUnanswered(nullptr);
  xpanels.reportUnanswered(nullptr);
  Host::instance().messages().cancelUnanswered(nullptr);
  SceneServices::instance().fileRequests().reportUnanswered(nullptr);
}

std::vector<std::string> unusedAnswers(const std::vector<UserAction> &actions) {
  struct Kind {
    const char *verb;
    std::size_t left;
    const char *why;
  };
  // The pending counts are read at the moment of the call, so this belongs after the session has
  // run.
  const Kind kinds[] = {
      {"dialog", panels::ClassicPanelService::instance().pendingScripts(),
       "no dialog opened for it"},
      {"form", panels::XPanelService::instance().pendingFormAnswers(), "no form opened for it"},
      {"answer", Host::instance().messages().pendingAnswers(), "no question was asked for it"},
      {"file", SceneServices::instance().fileRequests().pendingAnswers(),
       "no file was requested for it"},
  };
  std::vector<std::string> unused;
  for (const Kind &kind : kinds) {
    // Each kind is used in order: the ones left are the last given.
    std::vector<const UserAction *> given;
    for (const UserAction &action : actions) {
      if (action.verb == kind.verb) given.push_back(&action);
    }
    // The min keeps the start index from wrapping below zero when a service holds more than these
    // actions gave. With three --answer given and one left, only the third is reported.
    const std::size_t left = std::min(kind.left, given.size());
    for (std::size_t i = given.size() - left; i < given.size(); ++i) {
      unused.push_back(given[i]->origin + ": " + kind.why);
    }
  }
  return unused;
}

void performActions(const std::vector<UserAction> &actions, std::ostream &out,
                    const std::function<void(const UserAction &)> &act) {
  // dialog, form, answer and file actions were already queued, so they are skipped here. Each
  // action is echoed before it runs, so the echo shows which one failed.
  for (const UserAction &action : actions) {
    try {
      if (action.verb == "alert") {
        out << "> alert " << action.argument << '\n';
        SceneServices::instance().interface().setAlertLevel(parseAlert(action.argument));
      } else if (action.verb == "set" || action.verb == "click" || action.verb == "pick") {
        out << "> " << action.verb << ' ' << action.argument << '\n';
        act(action);
      }
    } catch (const std::logic_error &error) {
      throw std::runtime_error(action.origin + ": " + error.what());
    }
  }
}

}  // namespace host::cli

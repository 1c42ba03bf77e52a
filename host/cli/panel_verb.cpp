// panel SERVER: the panel of a module server as a user would find it, after
// a user session played from the command line or a script.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include <lwsdk/handler.h>

#include <host/host.h>
#include <host/module_file.h>
#include <host/panels/classic_service.h>
#include <host/panels/classic_text.h>
#include <host/panels/server_panel.h>
#include <host/panels/xpanel_text.h>

#include "panel_session.h"
#include "verbs.h"

namespace host::cli {
namespace {

using panels::Value;
using panels::ValueType;

// `handlerClass` holds --class as typed, short or full; handlerClassOf turns it into a class name.
struct PanelRequest {
  std::string server;
  std::string handlerClass;  // --class
  SessionOptions session;
};

// Base 0 accepts decimal, 0x hex and leading-0 octal, e.g. "0x8001" gives 32769. Because the first
// character must be a hex digit, leading spaces and signs are rejected, though strtoull would
// accept them. "abc" passes that test but is read as decimal, stops at 'a' and fails. Zero and
// values above 32 bits are rejected too.
std::uint32_t parseId(const std::string &text) {
  errno = 0;
  char *end = nullptr;
  const unsigned long long id = text.empty() ? 0 : std::strtoull(text.c_str(), &end, 0);
  if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
      end != text.c_str() + text.size() || errno == ERANGE || id == 0 || id > 0xFFFFFFFFull) {
    throw std::invalid_argument("\"" + text + "\" is not a control id");
  }
  return static_cast<std::uint32_t>(id);
}

// "ID=REST" into its two parts.
std::pair<std::uint32_t, std::string> splitAssignment(const std::string &text) {
  // The split is at the first '=', so "0x10=a=b" gives id 0x10 and the value "a=b".
  std::size_t equals = text.find('=');
  if (equals == std::string::npos) throw std::invalid_argument("expected ID=VALUE");
  return {parseId(text.substr(0, equals)), text.substr(equals + 1)};
}

panels::Color parseColor(const std::string &text) {
  panels::Color color{};
  std::istringstream in(text);
  char comma1 = 0, comma2 = 0;
  // >> skips blanks before each number, so "1, 2, 3" parses, but anything after the third number
  // fails the eof test, trailing blanks included.
  if (!(in >> color[0] >> comma1 >> color[1] >> comma2 >> color[2]) || comma1 != ',' ||
      comma2 != ',' || !in.eof()) {
    throw std::invalid_argument("\"" + text + "\" is not a colour R,G,B");
  }
  return color;
}

// A whole number as a C literal gives it (10, -3, 0x1F), all of `text`,
// within what an integer control holds.
int parseWhole(const std::string &text) {
  errno = 0;
  char *end = nullptr;
  const long long number = text.empty() ? 0 : std::strtoll(text.c_str(), &end, 0);
  // strtoll would skip leading blanks silently, so a leading blank is rejected here; "3000000000"
  // passes the parse but fails the int range check below.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ||
      end != text.c_str() + text.size()) {
    throw std::invalid_argument("\"" + text + "\" is not a whole number");
  }
  if (errno == ERANGE || number < std::numeric_limits<int>::min() ||
      number > std::numeric_limits<int>::max()) {
    throw std::invalid_argument(text + " is out of range (expected a whole number from " +
                                std::to_string(std::numeric_limits<int>::min()) + " to " +
                                std::to_string(std::numeric_limits<int>::max()) + ")");
  }
  return static_cast<int>(number);
}

double parseNumber(const std::string &text) {
  errno = 0;
  char *end = nullptr;
  const double number = text.empty() ? 0 : std::strtod(text.c_str(), &end);
  // "inf" and "nan" parse but fail the isfinite test, as does an overflow to infinity. A tiny
  // value such as "1e-400" sets ERANGE but has a magnitude below 1, so it is accepted as the value
  // strtod returns.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ||
      end != text.c_str() + text.size() || !std::isfinite(number)) {
    throw std::invalid_argument("\"" + text + "\" is not a number");
  }
  if (errno == ERANGE && std::fabs(number) > 1.0) {
    throw std::invalid_argument(text + " is out of range (expected a number a double holds)");
  }
  return number;
}

// Each type is parsed as the control holds it; Unknown, or any type not listed, falls through to
// the throw.
Value parseValue(ValueType type, const std::string &text) {
  switch (type) {
    case ValueType::Integer:
      return parseWhole(text);
    case ValueType::Float:
      return parseNumber(text);
    case ValueType::String:
      return text;
    case ValueType::Color:
      return parseColor(text);
    case ValueType::Unknown:
      break;
  }
  throw std::invalid_argument("the host cannot write a value of this type");
}

void setValue(panels::XPanel &panel, const std::string &assignment) {
  auto [id, text] = splitAssignment(assignment);
  // The value's type comes from the control, so the same text can be valid for one control and
  // invalid for another.
  const panels::XControl *control = panel.control(id);
  if (!control) throw std::invalid_argument("the panel has no control " + panels::hexWord(id));
  panel.setValue(id, parseValue(control->valueType, text));
}

void pickCommand(panels::XPanel &panel, const std::string &assignment) {
  auto [id, text] = splitAssignment(assignment);
  // Only the command number is parsed here; with a panel, checkPanelAction has already confirmed
  // the control exists.
  panel.pickCommand(id, parseWhole(text));
}

// The control a set, click or pick names; throws when the panel lacks it.
const panels::XControl &requireControl(const panels::XPanel &panel, std::uint32_t id) {
  const panels::XControl *control = panel.control(id);
  if (!control) throw std::invalid_argument("the panel has no control " + panels::hexWord(id));
  return *control;
}

}  // namespace

void checkPanelAction(const panels::XPanel *panel, const UserAction &action) {
  if (action.verb == "set") {
    const auto [id, text] = splitAssignment(action.argument);
    // The form is checked without a panel; a set value can be parsed only once its control's type
    // is known.
    if (!panel) return;
    const panels::XControl &control = requireControl(*panel, id);
    if (!control.hasValue) {
      throw std::invalid_argument(panels::hexWord(id) + " \"" + control.label +
                                  "\" holds no value to set");
    }
    parseValue(control.valueType, text);
  } else if (action.verb == "click") {
    const std::uint32_t id = parseId(action.argument);
    if (!panel) return;
    const panels::XControl &control = requireControl(*panel, id);
    // Either a vButton control or a control marked as a button can be clicked.
    if (control.kind != "vButton" && !control.button) {
      throw std::invalid_argument(panels::hexWord(id) + " \"" + control.label + "\" is no button");
    }
  } else if (action.verb == "pick") {
    const auto [id, text] = splitAssignment(action.argument);
    // A pick's number is checked even without a panel, since its type does not depend on the
    // control.
    parseWhole(text);
    if (!panel) return;
    requireControl(*panel, id);
  }
}

// Verbs other than set, click and pick do nothing here.
void actOnPanel(panels::XPanel &panel, const UserAction &action) {
  if (action.verb == "set") {
    setValue(panel, action.argument);
  } else if (action.verb == "click") {
    panel.click(parseId(action.argument));
  } else if (action.verb == "pick") {
    pickCommand(panel, action.argument);
  }
}

namespace {

// "master" or "MasterHandler" -> "MasterHandler".
std::string handlerClassOf(const std::string &given) {
  // Empty means no class was given; the caller then decides by what the server offers.
  if (given.empty()) return given;
  for (const char *name : panels::kPanelHandlerClasses) {
    std::string shortName = name;
    // Every name is taken to end in "Handler", which is cut off and lowercased, so "MasterHandler"
    // matches "master".
    shortName = shortName.substr(0, shortName.size() - std::string("Handler").size());
    for (char &c : shortName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (given == name || given == shortName) return name;
  }
  throw std::runtime_error("--class \"" + given + "\": expected master, shader or node");
}

int showPanel(CLI::App &verb, const CommonOptions &common, const PanelRequest &request) {
  const std::filesystem::path module = modulePath(common);
  try {
    const std::string handlerClass = handlerClassOf(request.handlerClass);
    PanelSession session(verb, common, module.string(), request.session);
    std::unique_ptr<panels::ServerPanelSession> standalone;
    panels::XPanel *panel = nullptr;
    std::string shownClass;
    // With a scene, a master's panel is the one of the scene's master, so
    // that what the user does is in the saved scene.
    const bool master = handlerClass == LWMASTER_HCLASS ||
                        (handlerClass.empty() &&
                         Host::instance().modules().front()->find(LWMASTER_HCLASS, request.server));
    if (session.hasScene() && master) {
      panel = session.sceneMasterPanel(request.server);
      if (!panel)
        throw std::runtime_error(request.server + " has no panel: its interface gave none");
      shownClass = LWMASTER_HCLASS;
    } else {
      // The unique_ptr keeps the standalone panel alive until the report that reads it has
      // finished.
      standalone = std::make_unique<panels::ServerPanelSession>(request.server, handlerClass);
      panel = &standalone->panel();
      shownClass = standalone->handlerClass();
    }
    // All actions are checked against the panel before the first one runs, so a bad later action
    // changes nothing.
    session.checkActions(panel);
    session.perform([panel](const UserAction &action) { actOnPanel(*panel, action); });
    std::cout << request.server << " (" << shownClass << ")\n";
    // The panel is printed after the actions, showing the state they left.
    panels::printXPanel(std::cout, *panel);
    session.report(std::cout, panel);
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addPanelVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb =
      app.add_subcommand("panel", "Play a user session on a server's panel and show what it did");
  // Shared with the callback so the storage CLI11 writes into outlives this function.
  auto request = std::make_shared<PanelRequest>();
  verb->add_option("SERVER", request->server, "Server name, e.g. veskBoolLogic")->required();
  verb->add_option("--class", request->handlerClass,
                   "Which of the server's classes opens: master, shader or node (default: the "
                   "first of node, master, shader)");
  addSessionOptions(*verb, request->session);
  verb->callback(
      [verb, &options, &exitCode, request] { exitCode = showPanel(*verb, options, *request); });
}

}  // namespace host::cli

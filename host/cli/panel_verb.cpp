// panel SERVER: the panel of a module server as a user would find it, after
// the user's actions given on the command line.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include <host/host.h>
#include <host/module_file.h>
#include <host/panels/classic_service.h>
#include <host/panels/classic_text.h>
#include <host/panels/server_panel.h>
#include <host/panels/xpanel_text.h>

#include "verbs.h"

namespace host::cli {
namespace {

using panels::Value;
using panels::ValueType;

struct PanelRequest {
  std::string server;
  std::vector<std::string> sets, clicks, picks;
};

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
  std::size_t equals = text.find('=');
  if (equals == std::string::npos) throw std::invalid_argument("expected ID=VALUE");
  return {parseId(text.substr(0, equals)), text.substr(equals + 1)};
}

panels::Color parseColor(const std::string &text) {
  panels::Color color{};
  std::istringstream in(text);
  char comma1 = 0, comma2 = 0;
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
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ||
      end != text.c_str() + text.size() || !std::isfinite(number)) {
    throw std::invalid_argument("\"" + text + "\" is not a number");
  }
  if (errno == ERANGE && std::fabs(number) > 1.0) {
    throw std::invalid_argument(text + " is out of range (expected a number a double holds)");
  }
  return number;
}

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
  const panels::XControl *control = panel.control(id);
  if (!control) throw std::invalid_argument("the panel has no control " + panels::hexWord(id));
  panel.setValue(id, parseValue(control->valueType, text));
}

void pickCommand(panels::XPanel &panel, const std::string &assignment) {
  auto [id, text] = splitAssignment(assignment);
  panel.pickCommand(id, parseWhole(text));
}

// The user's actions in the order they were given.
void act(CLI::App &verb, const PanelRequest &request, panels::XPanel &panel) {
  std::size_t set = 0, click = 0, pick = 0;
  for (const CLI::Option *option : verb.parse_order()) {
    const std::string name = option->get_name();
    std::string given;
    try {
      if (name == "--set") {
        given = "--set " + request.sets.at(set++);
        setValue(panel, request.sets.at(set - 1));
      } else if (name == "--click") {
        given = "--click " + request.clicks.at(click++);
        panel.click(parseId(request.clicks.at(click - 1)));
      } else if (name == "--pick") {
        given = "--pick " + request.picks.at(pick++);
        pickCommand(panel, request.picks.at(pick - 1));
      }
    } catch (const std::logic_error &error) {  // invalid_argument and out_of_range too
      throw std::runtime_error(given + ": " + error.what());
    }
  }
}

int showPanel(CLI::App &verb, const std::filesystem::path &module, const PanelRequest &request) {
  try {
    Host::instance().loadModule(module.string());
    panels::ServerPanelSession session(request.server);
    act(verb, request, session.panel());
    std::cout << request.server << " (" << session.handlerClass() << ")\n";
    panels::printXPanel(std::cout, session.panel());
    // What the actions opened (the About panel, a pick dialog, ...).
    for (const panels::ClassicPanel *shown : panels::ClassicPanelService::instance().panels()) {
      panels::printClassicPanel(std::cout, *shown);
    }
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addPanelVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb = app.add_subcommand("panel", "Show a server's panel, after the given actions");
  auto request = std::make_shared<PanelRequest>();
  verb->add_option("SERVER", request->server, "Server name, e.g. veskBoolLogic")->required();
  verb->add_option("--set", request->sets, "Set a value as the user: ID=VALUE (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  verb->add_option("--click", request->clicks, "Click a button: ID (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  verb->add_option("--pick", request->picks, "Pick a command menu entry: ID=INDEX (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  verb->callback([verb, &options, &exitCode, request] {
    exitCode = showPanel(*verb, modulePath(options), *request);
  });
}

}  // namespace host::cli

// A small panel as a module would make one: every kind of value, a choice
// list of each sort, a button, a command menu, a drawn logo and a group,
// with callbacks that write down what the host asked of them.
#ifndef TESTS_PANELS_TOY_PANEL_H
#define TESTS_PANELS_TOY_PANEL_H

#include <cstdint>
#include <string>
#include <vector>

#include <lwsdk/xpanel.h>

namespace host::panels::testing {

enum : std::uint32_t {
  kEnabled = 0x9000,  // iBoolean, integer
  kMode = 0x9001,     // iPopChoice, static list
  kMap = 0x9002,      // iPopChoice, count and name functions
  kReset = 0x9003,    // vButton
  kLogo = 0x9004,     // dThumbnail, drawn
  kAmount = 0x9005,   // fPercent, percent
  kName = 0x9006,     // sString, string
  kTint = 0x9007,     // cColor, color
  kMenu = 0x9008,     // vPopCmd
  kDetails = 0x90A0,  // group of amount, name and tint, enabled by kEnabled
};

// A list read through count and name functions, as a module's item lists are.
struct ChoiceSource {
  std::vector<std::string> names;
  int counts = 0;  // how often the host counted
};

struct ToyInstance {
  int enabled = 0;
  int mode = 1;
  int map = 0;
  double amount = 0.5;
  std::string name = "wood";
  double tint[3] = {1.0, 0.5, 0.25};
  bool showNothingForName = false;  // get answers null for kName

  ChoiceSource maps{{"(none)", "Weight", "Density"}};
  ChoiceSource menu{{"Add All", "Remove All"}};
  // "set 0x9000", "change 0x9000 0x9000 2", "button 0x9003", "command 0x9008 1",
  // "draw 0x9004 40x20", "destroyed", in the order they came.
  std::vector<std::string> calls;
};

// The table every callback reaches the host through, as a module keeps it.
void useToyTable(LWXPanelFuncs *table);

// Makes a view panel for `toy` the way the framework does: create, describe,
// view instance and user data 0, the class's hints, the change and destroy
// notifications; then the command and map sources as their controls' data.
LWXPanelID makeToyPanel(ToyInstance &toy);

// The class's hint array (without the notifications).
const LWXPanelHint *toyHints();

}  // namespace host::panels::testing

#endif

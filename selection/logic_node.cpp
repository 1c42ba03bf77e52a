/*
 * Implements the Boolean Logic node. Three integer inputs, A, B and Invert, are each read over
 * their panel check box and combined by the chosen operation into an integer Out of 0 or 1. The
 * settings table ties each panel control to its member, its input and its saved block. Get, Set,
 * Load, Save and the host's copy all go through that table.
 */
#include "selection/logic_node.h"

#include "plexa/hint_table.h"

namespace tessaline {

namespace {
// Control ids shared by the panel tables, the hints and the settings table.
enum : std::uint32_t {
  kInputA = 0x9000,
  kInputB = 0x9001,
  kInvert = 0x9002,
  kOperation = 0x9003,
  kLogo = 0x9004,
  kAbout = 0x9005
};

// Panel controls in display order; the zero entry ends the list.
const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kInputA, "Input A", "iBoolean"},
    {kInputB, "Input B", "iBoolean"},
    {kOperation, "Operation", "iPopChoice"},
    {kInvert, "Invert", "iBoolean"},
    {kAbout, "About...", "vButton"},
    {0, nullptr, nullptr},
};

// The values the panel reads and writes through Get and Set; the thumbnail and the button have
// none.
const LWXPanelDataDesc kData[] = {
    {kOperation, "Operation", "integer"},
    {kInputA, "Input A", "integer"},
    {kInputB, "Input B", "integer"},
    {kInvert, "Invert", "integer"},
    {0, nullptr, nullptr},
};

// Popup labels; positions 0, 1 and 2 are the values of kAnd, kOr and kXor, and the null ends the
// list.
const char *kOperationNames[] = {"A AND B", "A OR B", "A XOR B", nullptr};

// clang-format off
const plexa::HintTable kHints = plexa::HintTable{
    {plexa::hintWord(XPTAG_STRLIST), kOperation, plexa::hintWord(kOperationNames), 0},
} + nodeLogoAndAbout(kLogo, kAbout);
// clang-format on

// What the panel reads for a check box; every call comes from the main
// thread, so one scratch value serves all instances.
int checkBoxValue = 0;
}  // namespace

// clang-format off
const plexa::NodeSettings<LogicNode, 4> LogicNode::kSettings{{{
    {kOperation, {LWID_('B', 'O', 'O', 'P'), "Operation"}, nullptr,                  &LogicNode::operation_},
    {kInputA,    {LWID_('I', 'N', 'P', 'A'), "InputA"},    &LogicNode::valueA_,      nullptr, &LogicNode::a_},
    {kInputB,    {LWID_('I', 'N', 'P', 'B'), "InputB"},    &LogicNode::valueB_,      nullptr, &LogicNode::b_},
    {kInvert,    {LWID_('I', 'N', 'V', 'T'), "Invert"},    &LogicNode::valueInvert_, nullptr, &LogicNode::invert_},
}}};
// clang-format on

LogicNode::LogicNode(void *priv, void *context)
    : PanelNode(priv, context, {kControls, kData, kHints.words(), kLogo}) {
  a_ = integerInput("A");
  b_ = integerInput("B");
  invert_ = integerInput("Invert");
  out_ = integerOutput("Out");
}

LogicNode &LogicNode::operator=(const LogicNode &other) {
  kSettings.copy(*this, other);
  return *this;
}

bool LogicNode::combine(std::int32_t operation, bool a, bool b, bool invert) {
  bool result;
  switch (operation) {
    case kOr:
      result = a || b;
      break;
    case kXor:
      result = a != b;
      break;
    default:
      result = a && b;
  }
  // For example, XOR with a and b both true gives false, and true when inverted.
  return invert ? !result : result;
}

bool LogicNode::read(const plexa::LWNodeInput &input, bool setting, LWNodalAccess *access) const {
  // Seeded with the check box, so an unconnected input reads as its setting; any nonzero result
  // counts as true.
  int buffer = setting ? 1 : 0;
  input.evaluate(access, &buffer);
  return buffer != 0;
}

void LogicNode::Evaluate(LWNodalAccess *access, NodeOutputID, NodeValue value) {
  const bool a = read(*a_, valueA_, access);
  const bool b = read(*b_, valueB_, access);
  const bool invert = read(*invert_, valueInvert_, access);
  // Written as 1 or 0 to suit the integer output, whichever output was asked for.
  int result = combine(operation_, a, b, invert) ? 1 : 0;
  out_->setValue(value, &result);
}

void *LogicNode::Get(std::uint32_t valueId) {
  // The shared scratch int is handed to the table for check box reads.
  return kSettings.get(*this, valueId, checkBoxValue);
}

int LogicNode::Set(std::uint32_t valueId, void *value) {
  kSettings.set(*this, valueId, value);
  // Always reports the value as taken.
  return 1;
}

LWError LogicNode::Load(plexa::LoadState &state) {
  kSettings.load(*this, state);
  return nullptr;
}

LWError LogicNode::Save(plexa::SaveState &state) {
  kSettings.save(*this, state);
  return nullptr;
}

}  // namespace tessaline

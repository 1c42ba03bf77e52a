#include "selection/logic_node.h"

#include "plexa/hint_table.h"

namespace tessaline {

namespace {
enum : std::uint32_t {
  kInputA = 0x9000,
  kInputB = 0x9001,
  kInvert = 0x9002,
  kOperation = 0x9003,
  kLogo = 0x9004,
  kAbout = 0x9005
};

const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kInputA, "Input A", "iBoolean"},
    {kInputB, "Input B", "iBoolean"},
    {kOperation, "Operation", "iPopChoice"},
    {kInvert, "Invert", "iBoolean"},
    {kAbout, "About...", "vButton"},
    {0, nullptr, nullptr},
};

const LWXPanelDataDesc kData[] = {
    {kOperation, "Operation", "integer"},
    {kInputA, "Input A", "integer"},
    {kInputB, "Input B", "integer"},
    {kInvert, "Invert", "integer"},
    {0, nullptr, nullptr},
};

const char *kOperationNames[] = {"A AND B", "A OR B", "A XOR B", nullptr};

// clang-format off
const plexa::HintTable kHints = plexa::HintTable{
    {plexa::hintWord(XPTAG_STRLIST), kOperation, plexa::hintWord(kOperationNames), 0},
} + nodeLogoAndAbout(kLogo, kAbout);
// clang-format on

const LWBlockIdent kBlocks[] = {
    {LWID_('B', 'O', 'O', 'P'), "Operation"},
    {LWID_('I', 'N', 'P', 'A'), "InputA"},
    {LWID_('I', 'N', 'P', 'B'), "InputB"},
    {LWID_('I', 'N', 'V', 'T'), "Invert"},
    {0, nullptr},
};

// What the panel reads for a check box; every call comes from the main
// thread, so one scratch value serves all instances.
int checkBoxValue = 0;
}  // namespace

LogicNode::LogicNode(void *priv, void *context)
    : PanelNode(priv, context, {kControls, kData, kHints.words(), kLogo}) {
  a_ = integerInput("A");
  b_ = integerInput("B");
  invert_ = integerInput("Invert");
  out_ = integerOutput("Out");
}

LogicNode &LogicNode::operator=(const LogicNode &other) {
  operation_ = other.operation_;
  valueA_ = other.valueA_;
  valueB_ = other.valueB_;
  valueInvert_ = other.valueInvert_;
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
  return invert ? !result : result;
}

bool LogicNode::read(const plexa::LWNodeInput &input, bool setting, LWNodalAccess *access) const {
  int buffer = setting ? 1 : 0;
  input.evaluate(access, &buffer);
  return buffer != 0;
}

void LogicNode::Evaluate(LWNodalAccess *access, NodeOutputID, NodeValue value) {
  const bool a = read(*a_, valueA_, access);
  const bool b = read(*b_, valueB_, access);
  const bool invert = read(*invert_, valueInvert_, access);
  int result = combine(operation_, a, b, invert) ? 1 : 0;
  out_->setValue(value, &result);
}

void *LogicNode::Get(std::uint32_t valueId) {
  auto show = [](const plexa::LWNodeInput &input, bool setting) -> void * {
    if (input.isConnected()) return nullptr;
    checkBoxValue = setting ? 1 : 0;
    return &checkBoxValue;
  };
  switch (valueId) {
    case kInputA:
      return show(*a_, valueA_);
    case kInputB:
      return show(*b_, valueB_);
    case kInvert:
      return show(*invert_, valueInvert_);
    case kOperation:
      return &operation_;
    default:
      return nullptr;
  }
}

int LogicNode::Set(std::uint32_t valueId, void *value) {
  const int v = *static_cast<int *>(value);
  switch (valueId) {
    case kInputA:
      valueA_ = v != 0;
      break;
    case kInputB:
      valueB_ = v != 0;
      break;
    case kInvert:
      valueInvert_ = v != 0;
      break;
    case kOperation:
      operation_ = v;
      break;
  }
  return 1;
}

LWError LogicNode::Load(plexa::LoadState &state) {
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    switch (id) {
      case LWID_('B', 'O', 'O', 'P'): {
        std::uint32_t operation = 0;
        if (state.readU4(&operation) == 1) operation_ = static_cast<std::int32_t>(operation);
        break;
      }
      case LWID_('I', 'N', 'P', 'A'):
        valueA_ = state.readBool();
        break;
      case LWID_('I', 'N', 'P', 'B'):
        valueB_ = state.readBool();
        break;
      case LWID_('I', 'N', 'V', 'T'):
        valueInvert_ = state.readBool();
        break;
    }
    state.endBlock();
  }
  return nullptr;
}

LWError LogicNode::Save(plexa::SaveState &state) {
  const std::uint32_t operation = static_cast<std::uint32_t>(operation_);
  state.beginBlock(kBlocks[0]);
  state.writeU4(&operation);
  state.endBlock();
  const bool values[] = {valueA_, valueB_, valueInvert_};
  for (int i = 0; i < 3; ++i) {
    state.beginBlock(kBlocks[i + 1]);
    state.writeBool(values[i]);
    state.endBlock();
  }
  return nullptr;
}

}  // namespace tessaline

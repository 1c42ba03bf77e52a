/*
 * Validates a module's raw hint array and applies it to an XPanelDesign as one transaction.
 * applyHintArray checks the `about` id and splits the array into HintWords. It then runs each hint
 * through a HintReader that works on a copy of the design. HintReader::apply dispatches by tag to
 * one handler, which checks its arguments (reserved zeros, 32-bit control ids, terminated lists)
 * and writes controls, groups, rules, orders or the title. Handlers report a fault as a message
 * string, with empty meaning success. Only if every hint and the closing reference check pass does
 * the copy replace the design.
 */
#include "xpanel_hints.h"

#include <algorithm>

namespace host::panels {
namespace {

struct KnownTag {
  std::uint32_t tag;
  const char *name;
};

// Used only by tagName to word error messages; tags missing here print in hex.
constexpr KnownTag kKnownTags[] = {
    {XPTAG_CHGNOTIFY, "XPTAG_CHGNOTIFY"},   {XPTAG_DESTROYNOTIFY, "XPTAG_DESTROYNOTIFY"},
    {XPTAG_BUTNOTIFY, "XPTAG_BUTNOTIFY"},   {XPTAG_DRAWCBFUNC, "XPTAG_DRAWCBFUNC"},
    {XPTAG_CTRLCFG, "XPTAG_CTRLCFG"},       {XPTAG_STRLIST, "XPTAG_STRLIST"},
    {XPTAG_POPFUNCS, "XPTAG_POPFUNCS"},     {XPTAG_POPCMDFUNC, "XPTAG_POPCMDFUNC"},
    {XPTAG_ENABLE, "XPTAG_ENABLE"},         {XPTAG_GROUP, "XPTAG_GROUP"},
    {XPTAG_LABEL, "XPTAG_LABEL"},           {XPTAG_ORDER, "XPTAG_ORDER"},
    {XPTAG_ENABLEMASK, "XPTAG_ENABLEMASK"}, {XPTAG_VISIBLEMASK, "XPTAG_VISIBLEMASK"},
    {XPTAG_DIVIDER, "XPTAG_DIVIDER"},
};

// A plain reinterpretation of the hint word, with no check; null stays null.
template <class T>
T *pointerArgument(LWXPanelHint word) {
  return reinterpret_cast<T *>(word);
}

template <class Function>
Function *functionArgument(LWXPanelHint word) {
  return reinterpret_cast<Function *>(word);
}

// Applies one hint to the design under construction. Each step returns the
// fault it found, "" when the hint was good.
class HintReader {
 public:
  explicit HintReader(XPanelDesign &design) : design_(design) {}

  std::string apply(const HintWords &hint);
  // Faults only visible once every hint is in: names that no control or
  // group answers to.
  std::string checkReferences() const;

 private:
  std::string reserved(const HintWords &hint, std::size_t index) const;
  std::string controlId(LWXPanelHint word, XControl *&control) const;
  std::string idList(LWXPanelHint word, std::vector<std::uint32_t> &ids) const;
  bool isKnownId(std::uint32_t id) const;

  std::string change(const HintWords &hint);
  std::string destroy(const HintWords &hint);
  std::string button(const HintWords &hint);
  std::string draw(const HintWords &hint);
  std::string config(const HintWords &hint);
  std::string stringList(const HintWords &hint);
  std::string popupFunctions(const HintWords &hint);
  std::string popupCommand(const HintWords &hint);
  std::string enable(const HintWords &hint);
  std::string enableMask(const HintWords &hint);
  std::string visibleMask(const HintWords &hint);
  std::string group(const HintWords &hint);
  std::string label(const HintWords &hint);
  std::string order(const HintWords &hint);
  std::string divider(const HintWords &hint);
  std::string addMember(XGroup &group, std::uint32_t member);
  std::string rule(const HintWords &hint, XRule::Kind kind, std::size_t idsAt,
                   std::vector<XRule> &rules, XRule &made);

  XPanelDesign &design_;
};

// Tags with no handler are not a fault. They are kept in unknownHints with their arguments and
// inline list, so the array still applies.
std::string HintReader::apply(const HintWords &hint) {
  switch (hint.tag) {
    case XPTAG_CHGNOTIFY:
      return change(hint);
    case XPTAG_DESTROYNOTIFY:
      return destroy(hint);
    case XPTAG_BUTNOTIFY:
      return button(hint);
    case XPTAG_DRAWCBFUNC:
      return draw(hint);
    case XPTAG_CTRLCFG:
      return config(hint);
    case XPTAG_STRLIST:
      return stringList(hint);
    case XPTAG_POPFUNCS:
      return popupFunctions(hint);
    case XPTAG_POPCMDFUNC:
      return popupCommand(hint);
    case XPTAG_ENABLE:
      return enable(hint);
    case XPTAG_ENABLEMASK:
      return enableMask(hint);
    case XPTAG_VISIBLEMASK:
      return visibleMask(hint);
    case XPTAG_GROUP:
      return group(hint);
    case XPTAG_LABEL:
      return label(hint);
    case XPTAG_ORDER:
      return order(hint);
    case XPTAG_DIVIDER:
      return divider(hint);
    default:
      design_.unknownHints.push_back({hint.tag, hint.arguments, hint.inlineList});
      return "";
  }
}

// The message counts arguments from 1. A nonzero value at index 2 reads "argument 3 is <hex> where
// 0 is expected".
std::string HintReader::reserved(const HintWords &hint, std::size_t index) const {
  if (hint.arguments[index] == 0) return "";
  return "argument " + std::to_string(index + 1) + " is " + hexWord(hint.arguments[index]) +
         " where 0 is expected";
}

std::string HintReader::controlId(LWXPanelHint word, XControl *&control) const {
  // Words wider than 32 bits are rejected before the lookup, so a value like 0x100000005 cannot be
  // truncated into control 5.
  control = word <= 0xFFFFFFFFu ? design_.control(static_cast<std::uint32_t>(word)) : nullptr;
  return control ? "" : "no control " + hexWord(word);
}

std::string HintReader::idList(LWXPanelHint word, std::vector<std::uint32_t> &ids) const {
  // An empty result covers both a null pointer and a list with no terminator within
  // kMaxListEntries; the word being zero tells the two apart.
  auto list = readIdList(pointerArgument<const std::uint32_t>(word));
  if (!list) {
    return word ? "the id list has no end within " + std::to_string(kMaxListEntries) + " entries"
                : "the id list is null";
  }
  ids = std::move(*list);
  return "";
}

// A group only counts once an earlier GROUP hint in this or a previous array has created it.
bool HintReader::isKnownId(std::uint32_t id) const {
  return design_.control(id) || design_.group(id);
}

std::string HintReader::change(const HintWords &hint) {
  // The callback is taken as given; a null value is stored too.
  design_.change = functionArgument<LWXPanelChangeNotifyFunc>(hint.arguments[0]);
  return "";
}

std::string HintReader::destroy(const HintWords &hint) {
  if (auto fault = reserved(hint, 1); !fault.empty()) return fault;
  design_.destroyNotify = functionArgument<LWXPanelDestroyNotifyFunc>(hint.arguments[0]);
  return "";
}

std::string HintReader::button(const HintWords &hint) {
  XControl *control = nullptr;
  if (auto fault = controlId(hint.arguments[0], control); !fault.empty()) return fault;
  control->button = functionArgument<LWXPanelBtnClickFunc>(hint.arguments[1]);
  return "";
}

std::string HintReader::draw(const HintWords &hint) {
  XControl *control = nullptr;
  if (auto fault = controlId(hint.arguments[0], control); !fault.empty()) return fault;
  control->draw = functionArgument<LWXPanelControlDrawFunc>(hint.arguments[1]);
  return "";
}

std::string HintReader::config(const HintWords &hint) {
  XControl *control = nullptr;
  if (auto fault = controlId(hint.arguments[0], control); !fault.empty()) return fault;
  if (auto fault = reserved(hint, 2); !fault.empty()) return fault;
  // The configuration word is truncated to its low 32 bits.
  control->config = static_cast<std::uint32_t>(hint.arguments[1]);
  return "";
}

std::string HintReader::stringList(const HintWords &hint) {
  XControl *control = nullptr;
  if (auto fault = controlId(hint.arguments[0], control); !fault.empty()) return fault;
  if (auto fault = reserved(hint, 2); !fault.empty()) return fault;
  auto texts = readTextList(pointerArgument<const char *const>(hint.arguments[1]));
  if (!texts) {
    return hint.arguments[1]
               ? "the text list has no end within " + std::to_string(kMaxListEntries) + " entries"
               : "the text list is null";
  }
  // The flag and the list are set only after the list is read, and a second STRLIST replaces the
  // first.
  control->hasStaticChoices = true;
  control->staticChoices = std::move(*texts);
  return "";
}

std::string HintReader::popupFunctions(const HintWords &hint) {
  XControl *control = nullptr;
  if (auto fault = controlId(hint.arguments[0], control); !fault.empty()) return fault;
  // Both callbacks are required here, while the command callback comes from its own POPCMDFUNC
  // hint.
  if (!hint.arguments[1] || !hint.arguments[2]) return "a count or name function is null";
  control->popCount = functionArgument<LWXPanelPopCntFunc>(hint.arguments[1]);
  control->popName = functionArgument<LWXPanelPopNameFunc>(hint.arguments[2]);
  return "";
}

std::string HintReader::popupCommand(const HintWords &hint) {
  XControl *control = nullptr;
  if (auto fault = controlId(hint.arguments[0], control); !fault.empty()) return fault;
  control->popCommand = functionArgument<LWXPanelPopCmdFunc>(hint.arguments[1]);
  return "";
}

// Shared by ENABLE, ENABLEMASK and VISIBLEMASK, with `idsAt` giving the index of the target list.
// `made` comes in from the caller so ENABLEMASK can preset its message. The rule is pushed only
// when every check passes. Targets are not resolved here; checkReferences does that at the end, so
// a rule may name a group made by a later hint in the same array.
std::string HintReader::rule(const HintWords &hint, XRule::Kind kind, std::size_t idsAt,
                             std::vector<XRule> &rules, XRule &made) {
  XControl *driver = nullptr;
  if (auto fault = controlId(hint.arguments[0], driver); !fault.empty()) {
    return "driving control: " + fault;
  }
  made.kind = kind;
  made.driver = driver->id;
  // NonZero rules leave the mask at its default; only Mask rules read argument 2.
  if (kind == XRule::Kind::Mask) {
    if (hint.arguments[1] > 0xFFFFFFFFu)
      return "the mask " + hexWord(hint.arguments[1]) + " is wider than 32 bits";
    made.mask = static_cast<std::uint32_t>(hint.arguments[1]);
  }
  if (auto fault = idList(hint.arguments[idsAt], made.targets); !fault.empty()) return fault;
  rules.push_back(made);
  return "";
}

// Layout: driving control, target list, then a reserved zero.
std::string HintReader::enable(const HintWords &hint) {
  if (auto fault = reserved(hint, 2); !fault.empty()) return fault;
  XRule made;
  return rule(hint, XRule::Kind::NonZero, 1, design_.enableRules, made);
}

std::string HintReader::enableMask(const HintWords &hint) {
  XRule made;
  // The fourth argument is an optional message; when it is null the rule keeps its default
  // message.
  if (const char *message = pointerArgument<const char>(hint.arguments[3])) made.message = message;
  return rule(hint, XRule::Kind::Mask, 2, design_.enableRules, made);
}

std::string HintReader::visibleMask(const HintWords &hint) {
  XRule made;
  // The same layout as ENABLEMASK, but the fourth argument is not read.
  return rule(hint, XRule::Kind::Mask, 2, design_.visibilityRules, made);
}

std::string HintReader::addMember(XGroup &group, std::uint32_t member) {
  if (!isKnownId(member)) return "member " + hexWord(member) + " is no control or earlier group";
  // Walks from the group up through its parents; parentOf returning 0 ends the walk at the top. If
  // the group sits in group 20, adding 20 to it reaches 20 on the way up and is refused.
  for (std::uint32_t up = group.id; up; up = design_.parentOf(up)) {
    if (up == member) return "member " + hexWord(member) + " would contain its own group";
  }
  std::uint32_t holder = design_.parentOf(member);
  // Listing a member already in this group again is accepted and adds nothing.
  if (holder == group.id) return "";
  if (holder) return "member " + hexWord(member) + " is already in group " + hexWord(holder);
  group.members.push_back(member);
  // Links the member back to the group, and the cycle and holder checks rely on parentOf reading
  // these links.
  if (XControl *control = design_.control(member)) control->group = group.id;
  if (XGroup *inner = design_.group(member)) inner->parent = group.id;
  return "";
}

// A repeated GROUP hint for an existing id adds members to that group. If a member fails part way,
// the members added so far stay only in the staged copy, which applyHintArray then discards.
std::string HintReader::group(const HintWords &hint) {
  if (auto fault = reserved(hint, 2); !fault.empty()) return fault;
  LWXPanelHint id = hint.arguments[0];
  if (id == 0 || id > 0xFFFFFFFFu) return "the group id " + hexWord(id) + " is not usable";
  auto groupId = static_cast<std::uint32_t>(id);
  if (design_.control(groupId)) return "the group id " + hexWord(id) + " is a control's";
  std::vector<std::uint32_t> members;
  if (auto fault = idList(hint.arguments[1], members); !fault.empty()) return fault;
  // A new group starts without a label, at the top level (parent 0), with no members.
  if (!design_.group(groupId)) design_.groups.push_back({groupId, "", 0, {}});
  for (std::uint32_t member : members) {
    // Re-fetched: adding a member never adds groups, but keep no pointer
    // across calls that could.
    if (auto fault = addMember(*design_.group(groupId), member); !fault.empty()) return fault;
  }
  return "";
}

std::string HintReader::label(const HintWords &hint) {
  const char *text = pointerArgument<const char>(hint.arguments[1]);
  if (!text) return "the label is null";
  auto id = static_cast<std::uint32_t>(hint.arguments[0]);
  // Id 0 addresses the panel itself, so the label becomes its title.
  if (hint.arguments[0] == 0) {
    design_.title = text;
    return "";
  }
  // Controls are looked up before groups. Ids wider than 32 bits fall through to the fault rather
  // than matching their truncated value.
  if (hint.arguments[0] <= 0xFFFFFFFFu) {
    if (XControl *control = design_.control(id)) {
      control->label = text;
      return "";
    }
    if (XGroup *group = design_.group(id)) {
      group->label = text;
      return "";
    }
  }
  return "no control or group " + hexWord(hint.arguments[0]);
}

// Parent 0 stands for the panel's top level. Every listed id must sit directly under that parent,
// and a later ORDER for the same parent replaces the earlier list.
std::string HintReader::order(const HintWords &hint) {
  if (auto fault = reserved(hint, 2); !fault.empty()) return fault;
  auto parent = static_cast<std::uint32_t>(hint.arguments[0]);
  if (parent != 0 && !design_.group(parent)) return "no group " + hexWord(hint.arguments[0]);
  std::vector<std::uint32_t> ids;
  if (auto fault = idList(hint.arguments[1], ids); !fault.empty()) return fault;
  for (std::uint32_t id : ids) {
    if (!isKnownId(id)) return "no control or group " + hexWord(id);
    if (design_.parentOf(id) != parent) {
      return hexWord(id) + " is not directly in " + (parent ? hexWord(parent) : "the panel");
    }
  }
  design_.orders[parent] = std::move(ids);
  return "";
}

std::string HintReader::divider(const HintWords &hint) {
  // The first id arrives as argument 1 and the rest as the inline list, so argument 1 is put in
  // front to keep their order.
  std::vector<LWXPanelHint> ids = hint.inlineList;
  ids.insert(ids.begin(), hint.arguments[0]);
  for (LWXPanelHint id : ids) {
    XControl *control = nullptr;
    if (auto fault = controlId(id, control); !fault.empty()) return fault;
    control->divider = true;
  }
  return "";
}

// Stops at the first target that no control or group answers to, across enable rules and then
// visibility rules.
std::string HintReader::checkReferences() const {
  for (const auto *rules : {&design_.enableRules, &design_.visibilityRules}) {
    for (const XRule &rule : *rules) {
      for (std::uint32_t target : rule.targets) {
        if (!isKnownId(target)) return "a rule names " + hexWord(target) + ", no control or group";
      }
    }
  }
  return "";
}

}  // namespace

std::string tagName(std::uint32_t tag) {
  auto known = std::find_if(std::begin(kKnownTags), std::end(kKnownTags),
                            [tag](const KnownTag &entry) { return entry.tag == tag; });
  return known != std::end(kKnownTags) ? known->name : hexWord(tag);
}

bool applyHintArray(XPanelDesign &design, std::uint32_t about, const LWXPanelHint *hints,
                    std::string &error) {
  // About 0 means the hints concern the panel as a whole; any other value must already be a
  // control or group.
  if (about && !design.control(about) && !design.group(about)) {
    error = "the hints are about " + hexWord(about) + ", no control or group";
    return false;
  }
  SplitHints split = splitHints(hints);
  if (!split.ok()) {
    error = split.error;
    return false;
  }
  // Hints are applied to a copy, so a fault at any hint leaves `design` exactly as it was.
  XPanelDesign staged = design;
  HintReader reader(staged);
  for (std::size_t i = 0; i < split.hints.size(); ++i) {
    std::string fault = reader.apply(split.hints[i]);
    if (!fault.empty()) {
      // For example, a fault in the second hint reads "hint 2 (XPTAG_GROUP): ...".
      error = "hint " + std::to_string(i + 1) + " (" + tagName(split.hints[i].tag) + "): " + fault;
      return false;
    }
  }
  if (std::string fault = reader.checkReferences(); !fault.empty()) {
    error = fault;
    return false;
  }
  design = std::move(staged);
  return true;
}

}  // namespace host::panels

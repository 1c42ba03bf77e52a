/*
 * A shading node that asks its current filter, per sample, whether the sample belongs to the
 * chosen set. It passes on its "new" or its "base" input for vector, colour, scalar and material,
 * and gives the decision itself as an integer. It keeps one filter of each kind in filters_, keyed
 * by FilterType id, and current_ shares the one filterType_ names, so every change to either must
 * be followed by selectCurrentFilter. Settings are saved as blocks, with the current filter's own
 * inside a 'FLTR' block.
 */
#include "selection/filter_node.h"

#include "plexa/hint_table.h"
#include "selection/item_comment_filter.h"
#include "selection/item_list_filter.h"
#include "selection/object_filter.h"
#include "selection/pattern_syntax.h"
#include "selection/surface_name_filter.h"
#include "selection/surface_object_list_filter.h"
#include "selection/weight_map_filter.h"

namespace tessaline {
namespace {

// Panel control and value ids. The four that alias filter.h constants are the ids a filter kind
// receives in DataGet and DataSet and writes in Pick.
enum : std::uint32_t {
  kFilterBy = 0x9000,
  kPassThrough = 0x9001,
  kInvert = 0x9003,
  kFilterString = kFilterStringControl,
  kIncludeChildren = kIncludeChildrenControl,
  kLogicOperation = 0x9006,
  kFilterGroup = 0x9007,
  kWeightGroup = 0x9008,
  kPick = 0x9009,
  kSwitch = 0x900B,
  kLogo = 0x900C,
  kWeightThreshold = kWeightThresholdControl,
  kWeightMap = kWeightMapControl,
  kAbout = 0x900F,
  kSelects = 0x9010,
  kPatternCheck = 0x9011,
};

// Controls in table order, ended by the 0 entry; kFilterGroup, kWeightGroup and kSwitch are not
// controls here but groups the hints make.
const LWXPanelControl kControls[] = {
    {kLogo, "", "dThumbnail"},
    {kPassThrough, "Pass Through", "iBoolean"},
    {kLogicOperation, "Logic Operation", "iPopChoice"},
    {kFilterBy, "Filter by", "iPopChoice"},
    {kFilterString, "Filter", "string"},
    {kIncludeChildren, "Include Children", "iBoolean"},
    {kWeightMap, "Weight Map", "iPopChoice"},
    {kWeightThreshold, "Weight Threshold", "percent-env"},
    {kPick, "Pick...", "vButton"},
    {kInvert, "Invert Filter", "iBoolean"},
    {kAbout, "About...", "vButton"},
    {kSelects, "Selects", "sInfo"},
    {kPatternCheck, "Pattern Check", "sInfo"},
    {0, nullptr, nullptr},
};

// Values read through Get and Set; Logo, Pick and About have none. Weight Threshold is
// "percent-env", so the panel takes an LWVParmID from Get for it and does not call Set.
const LWXPanelDataDesc kData[] = {
    {kLogicOperation, "Logic Operation", "integer"},
    {kPassThrough, "Pass Through", "integer"},
    {kFilterBy, "Filter by", "integer"},
    {kFilterString, "Filter", "string"},
    {kIncludeChildren, "Include Children", "integer"},
    {kWeightMap, "Weight Map", "integer"},
    {kWeightThreshold, "Weight Threshold", "percent-env"},
    {kInvert, "Invert Filter", "integer"},
    {kSelects, "Selects", "string"},
    {kPatternCheck, "Pattern Check", "string"},
    {0, nullptr, nullptr},
};

// Set stores the chosen index unchanged as logicOperation_ and Get shows it back, so entry n must
// stand for the logic value n that matches compares.
const char *kLogicNames[] = {"None", "Logic AND Filter", "Logic OR Filter", "Logic XOR Filter",
                             nullptr};
const char *kFilterByNames[] = {"none",
                                "Surface List (by Object)",
                                "Surface List (by Scene)",
                                "Surface Name",
                                "Item List",
                                "Item Name",
                                "Object Name",
                                "Weight Map Value",
                                "Item Comment",
                                nullptr};

// Inverse tables between popup order and FilterType ids: kIdOfIndex[3] ("Surface Name") is 1,
// kSurfaceNameFilter, and kIndexOfId[1] is 3; kIdOfIndex[1] ("Surface List (by Object)") is 6.
constexpr std::int32_t kIdOfIndex[9] = {0, 6, 7, 1, 8, 2, 3, 4, 5};
constexpr int kIndexOfId[9] = {0, 3, 5, 6, 7, 8, 1, 2, 4};

// "Filter by" entries, as bits of their popup indexes.
constexpr std::uint32_t bit(int index) {
  return 1u << index;
}
// 0x1FE is bits 1 to 8, every entry but "none"; kByWeight is bit 7 and kByPattern the rest, so the
// two groups are never visible together and neither is for "none".
constexpr std::uint32_t kAnyFilter = 0x1FE;
constexpr std::uint32_t kByWeight = bit(7);
constexpr std::uint32_t kByPattern = kAnyFilter & ~kByWeight;
constexpr std::uint32_t kByItem = bit(4) | bit(5) | bit(6) | bit(8);
// 0x7E is bits 1 to 6: both surface lists, Surface Name, Item List, Item Name and Object Name.
constexpr std::uint32_t kPickable = 0x7E;
// With Pass Through as driver, bit 0 means its value 0, so the settings are enabled only while it
// is off.
constexpr std::uint32_t kNotPassingThrough = bit(0);

// Member lists ended by 0. kSwitch's members are the two groups, which kHints makes before it, as
// a group's members must already exist.
const std::uint32_t kFilterMembers[] = {kFilterString, kPatternCheck, kIncludeChildren, kPick, 0};
const std::uint32_t kWeightMembers[] = {kWeightMap, kWeightThreshold, 0};
const std::uint32_t kSwitchMembers[] = {kFilterGroup, kWeightGroup, 0};
const std::uint32_t kFilterGroupOnly[] = {kFilterGroup, 0};
const std::uint32_t kWeightGroupOnly[] = {kWeightGroup, 0};
const std::uint32_t kStringAndPick[] = {kFilterString, kPick, 0};
const std::uint32_t kIncludeChildrenOnly[] = {kIncludeChildren, 0};
const std::uint32_t kPickOnly[] = {kPick, 0};
const std::uint32_t kSettings[] = {kLogicOperation,
                                   kFilterBy,
                                   kFilterString,
                                   kIncludeChildren,
                                   kWeightMap,
                                   kWeightThreshold,
                                   kPick,
                                   kInvert,
                                   0};
// kSwitch stands for whichever of the two groups is visible.
const std::uint32_t kTopOrder[] = {kLogo,    kPassThrough, kLogicOperation, kInvert, kFilterBy,
                                   kSelects, kSwitch,      kAbout,          0};

using plexa::hintWord;
// clang-format off
const plexa::HintTable kHints = plexa::HintTable{
    {hintWord(XPTAG_STRLIST),     kLogicOperation, hintWord(kLogicNames), 0},
    {hintWord(XPTAG_STRLIST),     kFilterBy,       hintWord(kFilterByNames), 0},
    {hintWord(XPTAG_BUTNOTIFY),   kPick,           hintWord(&plexa::XPanelInterface::buttonCallback)},
    {hintWord(XPTAG_POPFUNCS),    kWeightMap,      hintWord(&plexa::PopUpCallback::countCallback),
                                                   hintWord(&plexa::PopUpCallback::nameCallback)},
    {hintWord(XPTAG_GROUP),       kFilterGroup,    hintWord(kFilterMembers), 0},
    {hintWord(XPTAG_GROUP),       kWeightGroup,    hintWord(kWeightMembers), 0},
    {hintWord(XPTAG_GROUP),       kSwitch,         hintWord(kSwitchMembers), 0},
    {hintWord(XPTAG_VISIBLEMASK), kFilterBy,       kByPattern, hintWord(kFilterGroupOnly)},
    {hintWord(XPTAG_VISIBLEMASK), kFilterBy,       kByWeight, hintWord(kWeightGroupOnly)},
    {hintWord(XPTAG_ENABLEMASK),  kFilterBy,       kAnyFilter, hintWord(kStringAndPick), 0},
    {hintWord(XPTAG_ENABLEMASK),  kFilterBy,       kByItem, hintWord(kIncludeChildrenOnly),
                                                   hintWord("Only available if you filter by Item")},
    {hintWord(XPTAG_ENABLEMASK),  kFilterBy,       kPickable, hintWord(kPickOnly), 0},
    {hintWord(XPTAG_ENABLEMASK),  kPassThrough,    kNotPassingThrough, hintWord(kSettings),
                                                   hintWord("This node is set to pass through")},
    {hintWord(XPTAG_ORDER),       0,               hintWord(kTopOrder), 0},
    {hintWord(XPTAG_DIVIDER),     kInvert,         0},
    {hintWord(XPTAG_DIVIDER),     kPassThrough,    0},
} + nodeLogoAndAbout(kLogo, kAbout);
// clang-format on

namespace node_blocks {
constexpr LWID kLogicOperation = LWID_('L', 'O', 'O', 'P');
constexpr LWID kInvert = LWID_('I', 'N', 'V', 'T');
constexpr LWID kFilterType = LWID_('F', 'T', 'Y', 'P');
constexpr LWID kPassThrough = LWID_('T', 'H', 'R', 'U');
constexpr LWID kFilter = LWID_('F', 'L', 'T', 'R');

// Every block Load looks for at the node's level, the node's own and the filter blocks that may
// stand there directly, ended by the empty entry.
const LWBlockIdent kList[] = {
    {kLogicOperation, "LogicOperation"},
    {kInvert, "Invert"},
    {kFilterType, "FilterType"},
    {filter_blocks::kFilterString, "FilterString"},
    {filter_blocks::kWeightMap, "WeightMap"},
    {filter_blocks::kWeightThreshold, "WeightThreshold"},
    {filter_blocks::kIncludeChildren, "IncludeChildren"},
    {kPassThrough, "PassThrough"},
    {filter_blocks::kItems, "Items"},
    {filter_blocks::kSurface, "Surfaces"},
    {kFilter, "Filter"},
    {0, nullptr},
};

const LWBlockIdent &ident(LWID id) {
  for (const LWBlockIdent &entry : kList) {
    if (entry.id == id) return entry;
  }
  return kList[std::size(kList) - 1];
}

// Filter blocks that older scenes wrote into the node itself.
bool isFilterBlock(LWID id) {
  switch (id) {
    case filter_blocks::kFilterString:
    case filter_blocks::kIncludeChildren:
    case filter_blocks::kWeightMap:
    case filter_blocks::kWeightThreshold:
    case filter_blocks::kItems:
    case filter_blocks::kSurface:
      return true;
  }
  return false;
}
}  // namespace node_blocks

// What the panel reads for a check box or a popup that the node keeps in
// another form, and the read-only lines; every call comes from the main
// thread.
int shownValue = 0;
// A pointer Get returns into shownText stays valid only until the next Get of Selects or Pattern
// Check.
std::string shownText;

// The kinds whose "Filter" text is a name pattern (the list kinds show
// what was picked there instead).
bool takesPattern(std::uint32_t type) {
  return type == kSurfaceNameFilter || type == kItemNameFilter || type == kObjectNameFilter ||
         type == kItemCommentFilter;
}

void writeU4(plexa::SaveState &state, LWID block, std::uint32_t value) {
  state.beginBlock(node_blocks::ident(block));
  state.writeU4(&value);
  state.endBlock();
}

void writeBool(plexa::SaveState &state, LWID block, bool value) {
  state.beginBlock(node_blocks::ident(block));
  state.writeBool(value);
  state.endBlock();
}

}  // namespace

// An index outside 0..8 gives -1, which Set ignores.
std::int32_t FilterNode::typeOfPopupIndex(int index) {
  return index >= 0 && index < 9 ? kIdOfIndex[index] : -1;
}

int FilterNode::popupIndexOfType(std::uint32_t type) {
  // A type no popup entry has behaves as "none", and shows so.
  return type < 9 ? kIndexOfId[type] : 0;
}

// Makes the filters and picks current_ from filterType_'s initial value, then adds the node's
// inputs and outputs; Evaluate tells outputs apart by these ids.
FilterNode::FilterNode(void *priv, void *context)
    : PanelNode(priv, context, {kControls, kData, kHints.words(), kLogo}) {
  makeFilters();
  selectCurrentFilter();
  logicIn_ = integerInput("Logic");
  baseVector_ = vectorInput("baseVector");
  baseColour_ = colourInput("baseColour");
  baseScalar_ = scalarInput("baseScalar");
  baseMaterial_ = materialInput("baseMaterial");
  newVector_ = vectorInput("newVector");
  newColour_ = colourInput("newColour");
  newScalar_ = scalarInput("newScalar");
  newMaterial_ = materialInput("newMaterial");
  invertIn_ = integerInput("Invert");
  logicOut_ = integerOutput("Logic");
  vectorOut_ = vectorOutput("Vector");
  colourOut_ = colourOutput("Colour");
  scalarOut_ = scalarOutput("Scalar");
  materialOut_ = materialOutput("Material");
}

// Each filter is told this node as owner. kNoFilter has no entry, so for it current_ stays null
// and matches treats every sample as matching.
void FilterNode::makeFilters() {
  filters_[kSurfaceNameFilter] = new SurfaceNameFilter(this);
  filters_[kItemNameFilter] = new ItemNameFilter(this);
  filters_[kObjectNameFilter] = new ObjectFilter(this);
  filters_[kItemCommentFilter] = new ItemCommentFilter(this);
  filters_[kWeightMapFilter] = new WeightMapFilter(this);
  filters_[kItemListFilter] = new ItemListFilter(this);
  filters_[kSurfaceObjectListFilter] = new SurfaceObjectListFilter(this);
  filters_[kSurfaceSceneListFilter] = new SurfaceSceneListFilter(this);
}

FilterNode &FilterNode::operator=(const FilterNode &other) {
  if (this == &other) return *this;
  logicOperation_ = other.logicOperation_;
  filterType_ = other.filterType_;
  invert_ = other.invert_;
  passThrough_ = other.passThrough_;
  // Ours go first, so that their node inputs are gone before the copies
  // add their own.
  current_.reset();
  filters_.clear();
  for (const auto &[type, filter] : other.filters_) filters_[type] = filter->Clone(this);
  // current_ was cleared above, so it must be pointed again at the clone of filterType_'s kind.
  selectCurrentFilter();
  return *this;
}

// Returns whether filterType_ has a filter; callers use the result as the null check on current_.
bool FilterNode::selectCurrentFilter() {
  const auto found = filters_.find(static_cast<std::int32_t>(filterType_));
  if (found == filters_.end()) {
    current_.reset();
  } else {
    current_ = found->second;
  }
  return static_cast<bool>(current_);
}

// Pass Through answers false before logic and invert apply, so every output passes its base input.
// Logic and invert are seeded from the settings, then handed to their inputs: AND with a matching
// filter and a Logic input of 0 gives false, XOR with both true gives false, and an Invert input
// of 1 flips the result even while invert_ is off.
bool FilterNode::matches(LWNodalAccess *access) const {
  if (passThrough_) return false;
  bool match = current_ ? current_->Matches(access) : true;
  if (logicOperation_ != kNoLogic) {
    int logic = 1;
    logicIn_->evaluate(access, &logic);
    const bool other = logic != 0;
    if (logicOperation_ == kAnd) match = match && other;
    if (logicOperation_ == kOr) match = match || other;
    if (logicOperation_ == kXor) match = match != other;
  }
  int invert = invert_ ? 1 : 0;
  invertIn_->evaluate(access, &invert);
  return invert != 0 ? !match : match;
}

// Each requested output runs matches afresh; a null output, or one that is none of the five, gets
// nothing.
void FilterNode::Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) {
  if (!output) return;
  if (output == logicOut_->id()) {
    int result = matches(access) ? 1 : 0;
    logicOut_->setValue(value, &result);
  } else if (output == vectorOut_->id()) {
    pass(matches(access) ? *newVector_ : *baseVector_, *vectorOut_, access, value);
  } else if (output == colourOut_->id()) {
    pass(matches(access) ? *newColour_ : *baseColour_, *colourOut_, access, value);
  } else if (output == scalarOut_->id()) {
    pass(matches(access) ? *newScalar_ : *baseScalar_, *scalarOut_, access, value);
  } else if (output == materialOut_->id()) {
    pass(matches(access) ? *newMaterial_ : *baseMaterial_, *materialOut_, access, value);
  }
}

// Only the input passed on is evaluated; one that gives no value passes
// zeros.
void FilterNode::pass(const plexa::LWNodeInput &input, const plexa::LWNodeOutput &output,
                      LWNodalAccess *access, NodeValue value) const {
  LWNodalMaterial buffer{};  // room for the largest value
  input.evaluate(access, &buffer);
  output.setValue(value, &buffer);
}

// Only the current filter prepares; a kind chosen later keeps what its own last NewTime left until
// the next NewTime.
LWError FilterNode::NewTime(LWFrame frame, LWTime time) {
  RenderHandler::NewTime(frame, time);
  if (current_) current_->NewTime(frame, time);
  return nullptr;
}

// The set sorts and drops duplicates; the returned array ends with LWITEM_NULL and stays valid
// until the next call.
const LWItemID *FilterNode::UseItems() {
  std::set<LWItemID> items;
  if (current_) current_->UseItems(items);
  usedItems_.assign(items.begin(), items.end());
  usedItems_.push_back(LWITEM_NULL);
  return usedItems_.data();
}

// Every filter hears of it, not only the current one: a kind chosen again
// later must still name the items it was given.
void FilterNode::ChangeID(const LWItemID *pairs) {
  const plexa::ItemIdMap ids = plexa::itemIdMap(pairs);
  for (const auto &entry : filters_) entry.second->ChangeID(ids);
}

// Writing 'FTYP' before 'FLTR' lets Load select and reset the right filter before its settings
// arrive. With no filter for the type nothing more is written.
LWError FilterNode::Save(plexa::SaveState &state) {
  writeBool(state, node_blocks::kPassThrough, passThrough_);
  writeU4(state, node_blocks::kLogicOperation, logicOperation_);
  writeBool(state, node_blocks::kInvert, invert_);
  writeU4(state, node_blocks::kFilterType, filterType_);
  if (!selectCurrentFilter()) return nullptr;
  state.beginBlock(node_blocks::ident(node_blocks::kFilter), false);
  const LWError error = current_->Save(state);
  state.endBlock();
  return error;
}

// Blocks may come in any order, but filter settings reach whichever filter is current when they
// are read, so they apply only after the 'FTYP' block selects and resets it. A U4 block that reads
// short leaves its setting as it was.
LWError FilterNode::Load(plexa::LoadState &state) {
  while (const LWID block = state.findBlock(node_blocks::kList)) {
    std::uint32_t number = 0;
    switch (block) {
      case node_blocks::kLogicOperation:
        if (state.readU4(&number) == 1) logicOperation_ = number;
        break;
      case node_blocks::kPassThrough:
        passThrough_ = state.readBool();
        break;
      case node_blocks::kInvert:
        invert_ = state.readBool();
        break;
      case node_blocks::kFilterType:
        if (state.readU4(&number) == 1) filterType_ = number;
        if (selectCurrentFilter()) current_->Reset();
        break;
      case node_blocks::kFilter:
        if (current_) current_->Load(state);
        break;
      default:
        if (current_ && node_blocks::isFilterBlock(block)) current_->LoadBlock(state, block);
    }
    state.endBlock();
  }
  return nullptr;
}

// Node values are copied into shownValue or shownText and returned by address; every other id, the
// four shared controls included, goes to the current filter's DataGet, or gives null without one.
void *FilterNode::Get(std::uint32_t valueId) {
  switch (valueId) {
    case kFilterBy:
      shownValue = popupIndexOfType(filterType_);
      return &shownValue;
    case kPassThrough:
      shownValue = passThrough_ ? 1 : 0;
      return &shownValue;
    case kInvert:
      // A connected Invert input overrides invert_, so the panel shows no value.
      if (invertIn_->isConnected()) return nullptr;
      shownValue = invert_ ? 1 : 0;
      return &shownValue;
    case kLogicOperation:
      shownValue = static_cast<int>(logicOperation_);
      return &shownValue;
    // Worked out when the panel asks, from the settings and the scene as
    // they are now; the frame's prepared selection is left alone.
    case kSelects:
      shownText = current_ ? current_->Selection() : std::string();
      return const_cast<char *>(shownText.c_str());
    case kPatternCheck:
      shownText = current_ && takesPattern(filterType_) ? patternWarnings(current_->filterString())
                                                        : std::string();
      return const_cast<char *>(shownText.c_str());
    default:
      return current_ ? current_->DataGet(valueId) : nullptr;
  }
}

// Always answers 1, LWXPRC_DFLT; a null value is ignored.
int FilterNode::Set(std::uint32_t valueId, void *value) {
  if (!value) return 1;
  // Only the node's own values are integers; the filters' may be text.
  auto number = [value] { return *static_cast<const int *>(value); };
  switch (valueId) {
    case kFilterBy:
      if (const std::int32_t type = typeOfPopupIndex(number()); type >= 0) {
        filterType_ = static_cast<std::uint32_t>(type);
        selectCurrentFilter();
      }
      break;
    case kPassThrough:
      passThrough_ = number() != 0;
      break;
    case kInvert:
      invert_ = number() != 0;
      break;
    case kLogicOperation:
      // Stored unchecked; a value that is none of the logic constants makes matches apply no
      // logic.
      logicOperation_ = static_cast<std::uint32_t>(number());
      break;
    case kSelects:
    case kPatternCheck:
      break;  // read-only
    default:
      if (current_) current_->DataSet(valueId, value);
  }
  return 1;
}

// Only Pick is handled, and only when the filter type has a filter.
void FilterNode::ButtonClick(std::uint32_t controlId) {
  if (controlId != kPick || !selectCurrentFilter()) return;
  plexa::XPanel view(panelId());
  current_->Pick(view);
}

// The weight map field's choices come from the node's list of maps.
int FilterNode::Interface(int version, LWInterface *local, void *serverData) {
  // True only when no panel existed before the base call, so the weight map popup's user data is
  // set once, right after the panel is made; the cast hands over the PopUpCallback part of
  // weightMaps_, which the XPTAG_POPFUNCS count and name functions receive.
  const bool made = panelId() == nullptr;
  const int result = PanelNode::Interface(version, local, serverData);
  if (made && panelId()) {
    plexa::XPanelFuncs funcs;
    if (auto *table = funcs.globalPtr()) {
      table->setData(panelId(), kWeightMap, static_cast<plexa::PopUpCallback *>(&weightMaps_));
    }
  }
  return result;
}

}  // namespace tessaline

/*
 * Implements the scene-side work of the comment stores. One part collects the names that comment
 * lines of a type use, for the panel's choice list. The other, at each new time, rebuilds each
 * object's value by walking the item hierarchy down from the parentless objects. An item's own
 * matching lines override what it inherits, and an inheriting line passes its value down until a
 * nearer inheriting line replaces it. Load and Save handle the "CommentName" and "Default" blocks
 * and leave the default's format to each store: the integer store keeps a plain number, and the
 * others keep an animatable parameter.
 */
#include "surfacedata/comment_store.h"

#include <set>

#include "selection/match_pattern.h"
#include "surfacedata/comment_line.h"

namespace tessaline {
namespace {

// Load accepts these blocks in any order. Save uses entry 0 for the name and entry 1 for the
// default.
const LWBlockIdent kBlocks[] = {
    {LWID_('N', 'A', 'M', 'E'), "CommentName"},
    {LWID_('D', 'F', 'L', 'T'), "Default"},
    {0, nullptr},
};
// The ids findBlock returns, which Load compares to tell the two blocks apart.
constexpr LWID kName = LWID_('N', 'A', 'M', 'E');
constexpr LWID kDefault = LWID_('D', 'F', 'L', 'T');

// An item's comment lines, numbered from 1 until the host has no more.
template <class Visit>
void forEachLine(const LWItemInfo &items, LWItemID item, Visit visit) {
  // Numbering starts at 1, and the first number for which tag returns null ends the scan.
  for (int number = 1;; ++number) {
    const char *line = items.tag(item, number);
    if (!line) return;
    visit(line);
  }
}

}  // namespace

int CommentStore::count() {
  // Cleared first, so name never serves names from an earlier scan when the item info is
  // unavailable and count returns 0.
  knownNames_.clear();
  const LWItemInfo *items = items_.globalPtr();
  if (!items) return 0;
  // The set sorts the names and drops duplicates: two objects that both write "#s:gloss=..." yield
  // a single "gloss" entry.
  std::set<std::string> names;
  for (LWItemID item = items->first(LWI_OBJECT); item != LWITEM_NULL; item = items->next(item)) {
    forEachLine(*items, item, [&](const char *line) {
      const auto setting = parseCommentLine(line);
      if (setting && setting->typeLetter == typeLetter_) names.insert(setting->name);
    });
  }
  knownNames_.assign(names.begin(), names.end());
  return static_cast<int>(knownNames_.size());
}

const char *CommentStore::name(int index) {
  // at throws for an index outside the list built by the last count.
  return knownNames_.at(static_cast<std::size_t>(index)).c_str();
}

void CommentStore::NewTime(LWFrame, LWTime time) {
  // Kept so that a later loadDefault refreshes the animated default at the same time.
  time_ = time;
  // Values from the previous time are dropped first, so an object whose lines were removed falls
  // back to the default.
  clearItemValues();
  const LWItemInfo *items = items_.globalPtr();
  if (!items) return;
  // The name field, trimmed of blanks, is the pattern that each setting's name must match.
  const std::string pattern(trimBlanks(commentName_));
  for (LWItemID item = items->first(LWI_OBJECT); item != LWITEM_NULL; item = items->next(item)) {
    // Only parentless objects start a walk; walk reaches their descendants itself.
    if (items->parent(item) == LWITEM_NULL) walk(item, pattern, {}, false);
  }
}

// An item's own matching lines win over what it inherits; what it passes
// on is the nearest inheriting line above its children.
void CommentStore::walk(LWItemID item, const std::string &pattern, std::string inherited,
                        bool inheriting) {
  const LWItemInfo &items = *items_.globalPtr();
  // The inherited value is set first, so any matching line of the item's own, handled next,
  // overwrites it.
  if (inheriting) SetItemValue(item, inherited);
  forEachLine(items, item, [&](const char *line) {
    const auto setting = parseCommentLine(line);
    if (!setting || setting->typeLetter != typeLetter_ || !matchPattern(pattern, setting->name)) {
      return;
    }
    SetItemValue(item, setting->value);
    // When several lines match, the item keeps the last one, and its children inherit the last
    // inheriting one. For example, a parent with "*s:gloss=0.5;" and a child with "#s:gloss=0.9;"
    // give the child 0.9, while the grandchildren still get 0.5.
    if (setting->inherits) {
      inheriting = true;
      inherited = setting->value;
    }
  });
  for (LWItemID child = items.firstChild(item); child != LWITEM_NULL;
       child = items.nextChild(item, child)) {
    // inherited is passed by value, so a child's inheriting line affects only that child's
    // subtree, not its siblings.
    walk(child, pattern, inherited, inheriting);
  }
}

LWError CommentStore::Load(plexa::LoadState &state) {
  LWError error = nullptr;
  // findBlock returns 0 once no known block remains.
  for (LWID id = state.findBlock(kBlocks); id; id = state.findBlock(kBlocks)) {
    if (id == kName) {
      state.readString(commentName_);
    } else if (id == kDefault) {
      // Only loading the default can report an error.
      error = loadDefault(state);
    }
    state.endBlock();
  }
  return error;
}

LWError CommentStore::Save(plexa::SaveState &state) {
  // The name is written first and the default second.
  state.beginBlock(kBlocks[0]);
  state.writeString(commentName_);
  state.endBlock();
  saveDefault(state);
  return nullptr;
}

template <class Value>
void AnimatedCommentStore<Value>::saveDefault(plexa::SaveState &state) {
  state.beginBlock(kBlocks[1], false);
  // Without a parameter the default block is written empty.
  if (parameter_) parameter_->Save(state);
  state.endBlock();
}

ScalarCommentStore::ScalarCommentStore()
    : AnimatedCommentStore('s', LWVP_FLOAT, "Default Scalar") {}

void ScalarCommentStore::SetupNode(plexa::LWNode &node, const char *) {
  defaultInput_ = node.scalarInput("Default");
  output_ = node.scalarOutput("Scalar");
  // The parameter is created from the node's channel group, after the input and output.
  makeParameter(node);
}

double ScalarCommentStore::parse(const std::string &text) const {
  return commentScalar(text);
}

void IntegerCommentStore::SetupNode(plexa::LWNode &node, const char *) {
  defaultInput_ = node.integerInput("Default");
  output_ = node.integerOutput("Integer");
}

void IntegerCommentStore::Assign(const CommentStore &other) {
  CommentStore::Assign(other);
  // The cast requires other to be an IntegerCommentStore; the base call has already copied the
  // comment name.
  default_ = static_cast<const IntegerCommentStore &>(other).default_;
}

void *IntegerCommentStore::defaultValue() {
  return defaultConnected() ? nullptr : &default_;
}

void IntegerCommentStore::setDefault(const void *value) {
  default_ = *static_cast<const int *>(value);
}

std::int32_t IntegerCommentStore::parse(const std::string &text) const {
  return commentInteger(text);
}

LWError IntegerCommentStore::loadDefault(plexa::LoadState &state) {
  std::uint32_t stored = 0;
  // The default is kept as an unsigned 32-bit word and cast back, so -1 is stored as 0xFFFFFFFF
  // and read back as -1. If the read fails, the default stays unchanged.
  if (state.readU4(&stored) == 1) default_ = static_cast<std::int32_t>(stored);
  return nullptr;
}

void IntegerCommentStore::saveDefault(plexa::SaveState &state) {
  const auto stored = static_cast<std::uint32_t>(default_);
  state.beginBlock(kBlocks[1]);
  state.writeU4(&stored);
  state.endBlock();
}

void VectorCommentStore::SetupNode(plexa::LWNode &node, const char *) {
  // Colour connections for both kinds: the host converts to and from vectors.
  defaultInput_ = node.colourInput("Default");
  // outputName_ is "Vector" or "Colour", so the two stores differ only in output name, type letter
  // and parameter type.
  output_ = node.colourOutput(outputName_);
  makeParameter(node);
}

Triple VectorCommentStore::parse(const std::string &text) const {
  return commentTriple(text);
}

}  // namespace tessaline

namespace tessaline {
// Explicit instantiations so that saveDefault, defined in this file, exists for both value types.
template class AnimatedCommentStore<double>;
template class AnimatedCommentStore<Triple>;
}  // namespace tessaline

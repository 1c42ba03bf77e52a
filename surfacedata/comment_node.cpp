/*
 * Implements the four Get Comment nodes as one template: the kind supplies the panel's texts and
 * the store supplies the value type, and the node hands nearly every call on to its store. The
 * panel tables are built once per kind. The constructor passes them to PanelNode and then lets the
 * store create the node's input, output and default. NewTime passes the time on so the store
 * rereads every object's value. Get and Set link the panel's name and default fields to the store,
 * and Load and Save wrap the store's blocks in one "Setting" block.
 */
#include "surfacedata/comment_node.h"

#include <string>

#include "plexa/hint_table.h"
#include "plexa/stored_text.h"
#include "plexa/xpanel.h"

namespace tessaline {

namespace {

// Value ids shared by the control and data tables, by Get and Set, and by the hint table; the logo
// and the About button use the last two.
enum : std::uint32_t { kDefault = 0x9000, kName = 0x9001, kLogo = 0x9002, kAbout = 0x9003 };

// The single outer block that Save writes and Load searches for; the zero entry ends the list.
const LWBlockIdent kSettingBlock[] = {{LWID_('S', 'T', 'N', 'G'), "Setting"}, {0, nullptr}};

// The panel's tables, one set per kind, made from the kind's texts.
template <const CommentNodeKind &Kind>
struct Panel {
  // The template takes a reference to the kind, so each of the four nodes gets its own static
  // tables. For example, the scalar node's default field is a "float-env" control labelled
  // "Default Scalar".
  static inline const LWXPanelControl controls[] = {
      {kLogo, "", "dThumbnail"},
      {kName, Kind.nameLabel, "sPresetText"},
      {kDefault, Kind.defaultLabel, Kind.defaultType},
      {kAbout, "About...", "vButton"},
      {0, nullptr, nullptr},
  };
  // Only the name and the default carry data; the logo and About entries are controls with no
  // stored value.
  static inline const LWXPanelDataDesc data[] = {
      {kName, Kind.nameLabel, "string"},
      {kDefault, Kind.defaultLabel, Kind.defaultType},
      {0, nullptr, nullptr},
  };
  // clang-format off
  static inline const plexa::HintTable hints = plexa::HintTable{
      {plexa::hintWord(XPTAG_POPFUNCS), kName, plexa::hintWord(&plexa::PopUpCallback::countCallback),
                                               plexa::hintWord(&plexa::PopUpCallback::nameCallback)},
  } + nodeLogoAndAbout(kLogo, kAbout);
  // clang-format on
};

}  // namespace

template <class Store, const CommentNodeKind &Kind>
GetComment<Store, Kind>::GetComment(void *priv, void *context)
    : PanelNode(priv, context,
                {Panel<Kind>::controls, Panel<Kind>::data, Panel<Kind>::hints.words(), kLogo}) {
  // The store needs the constructed node to create its connections and parameter, so it is set up
  // only after PanelNode has run.
  store_.SetupNode(*this, Kind.serverName);
}

template <class Store, const CommentNodeKind &Kind>
GetComment<Store, Kind> &GetComment<Store, Kind>::operator=(const GetComment &other) {
  // Only the store's settings are copied; this node's own panel and connections stay as they are.
  store_.Assign(other.store_);
  return *this;
}

template <class Store, const CommentNodeKind &Kind>
LWError GetComment<Store, Kind>::NewTime(LWFrame frame, LWTime time) {
  RenderHandler::NewTime(frame, time);
  // The base handler is updated first; then the store reads its default at this time and rebuilds
  // every object's value.
  store_.NewTime(frame, time);
  return nullptr;
}

template <class Store, const CommentNodeKind &Kind>
void *GetComment<Store, Kind>::Get(std::uint32_t valueId) {
  switch (valueId) {
    case kDefault:
      return store_.defaultValue();
    case kName:
      // The panel reads the name straight from the store's string.
      return const_cast<char *>(store_.commentName().c_str());
    default:
      return nullptr;
  }
}

// Only the integer default arrives here: the animatable ones are edited by
// their envelope controls through the parameter itself.
template <class Store, const CommentNodeKind &Kind>
int GetComment<Store, Kind>::Set(std::uint32_t valueId, void *value) {
  // A null value is ignored, but 1 is still returned, as it is for every id.
  if (!value) return 1;
  if (valueId == kName) {
    const char *name = static_cast<const char *>(value);
    // The name is stored only when acceptStoredText accepts it for this kind's label.
    if (plexa::acceptStoredText(name, Kind.nameLabel)) store_.setCommentName(name);
  }
  if (valueId == kDefault) store_.setDefault(value);
  return 1;
}

template <class Store, const CommentNodeKind &Kind>
int GetComment<Store, Kind>::Interface(int version, LWInterface *local, void *serverData) {
  // Records whether a panel existed before the base call, so the popup data is attached only by
  // the call that creates the panel.
  const bool made = panelId() == nullptr;
  const int result = PanelNode::Interface(version, local, serverData);
  if (made && panelId()) {
    // The name field's choices come from the store.
    plexa::XPanelFuncs funcs;
    if (auto *table = funcs.globalPtr()) {
      // The store is the PopUpCallback whose count and name callbacks, named in the hint table,
      // list the comment names found in the scene.
      table->setData(panelId(), kName, static_cast<plexa::PopUpCallback *>(&store_));
    }
  }
  return result;
}

template <class Store, const CommentNodeKind &Kind>
LWError GetComment<Store, Kind>::Load(plexa::LoadState &state) {
  LWError error = nullptr;
  // Every "Setting" block is read, and the error returned is the one from the last store load.
  while (state.findBlock(kSettingBlock)) {
    error = store_.Load(state);
    state.endBlock();
  }
  return error;
}

template <class Store, const CommentNodeKind &Kind>
LWError GetComment<Store, Kind>::Save(plexa::SaveState &state) {
  // Save writes exactly one "Setting" block, which holds the store's name and default blocks.
  state.beginBlock(kSettingBlock[0], false);
  const LWError error = store_.Save(state);
  state.endBlock();
  return error;
}

// Explicit instantiations matching the header's extern declarations, so the members of the four
// node types are compiled only here.
template class GetComment<ScalarCommentStore, kScalarCommentKind>;
template class GetComment<IntegerCommentStore, kIntegerCommentKind>;
template class GetComment<VectorCommentStore, kVectorCommentKind>;
template class GetComment<ColourCommentStore, kColourCommentKind>;

}  // namespace tessaline

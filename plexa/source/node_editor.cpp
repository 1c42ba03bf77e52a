/*
 * Creates a host node editor whose root node is a RootNode. The host calls the static root
 * functions with that RootNode as data, and each one forwards to the matching RootNode member. A
 * null data pointer gives a null error, 0 or no action. The editor methods pass through to the
 * host only when the host functions and an editor id are both present. The destructor destroys the
 * editor only when this object created it.
 */
#include "plexa/node_editor.h"

namespace plexa {

namespace {
RootNode *root(void *data) {
  return static_cast<RootNode *>(data);
}

// data is the RootNode pointer given to create in the constructor.
LWError rootInit(void *data, int mode) {
  return data ? root(data)->init(mode) : nullptr;
}
LWError rootNewTime(void *data, LWFrame frame, LWTime time) {
  return data ? root(data)->newTime(frame, time) : nullptr;
}
void rootCleanup(void *data) {
  if (data) root(data)->cleanup();
}
unsigned int rootFlags(void *data) {
  return data ? root(data)->flags() : 0;
}
int rootPreview(void *data, int width, int height) {
  return data ? root(data)->preview(width, height) : 0;
}
void rootColour(void *data, LWNodalAccess *access, double colour[3]) {
  if (data) root(data)->colour(access, colour);
}
void rootDestroyed(void *data) {
  if (data) root(data)->destroyed();
}
}  // namespace

// Aggregate initialisation, so the order must match the field order of LWRootCallbacks.
const LWRootCallbacks RootNode::callbacks = {rootInit,    rootNewTime, rootCleanup,  rootFlags,
                                             rootPreview, rootColour,  rootDestroyed};

NodeEditor::NodeEditor(const char *title, const char *rootName, RootNode *root) {
  if (auto *funcs = globalPtr()) {
    id_ = funcs->create(title, rootName, &RootNode::callbacks, root);
    // Set even when create returns null, which is why the destructor also checks id_.
    ownsEditor_ = true;
  }
}

NodeEditor::~NodeEditor() {
  if (ownsEditor_ && id_) {
    if (auto *funcs = globalPtr()) funcs->destroy(id_);
  }
}

std::unique_ptr<LWNodeInput> NodeEditor::addInput(ConnectionType type, const char *name,
                                                  NodeInputEvent *event) {
  InputTable table = openInputTable();
  auto *funcs = globalPtr();
  NodeInputID id = funcs && id_ ? funcs->addInput(id_, type, name, event) : nullptr;
  // A null node and a false destroy flag: the editor's inputs are not removed by LWNodeInput's
  // destructor.
  return std::make_unique<LWNodeInput>(std::move(table), nullptr, id, false);
}

void NodeEditor::setUpdate(NodeEditorUpdate *update, void *userData) const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->setUpdate(id_, update, userData);
}

void NodeEditor::setChannelGroup(LWChanGroupID group) const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->setEnvGroup(id_, group);
}

LWError NodeEditor::init(int mode) const {
  auto *funcs = globalPtr();
  return funcs && id_ ? funcs->init(id_, mode) : nullptr;
}

void NodeEditor::cleanup() const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->cleanup(id_);
}

LWError NodeEditor::newTime(LWFrame frame, LWTime time) const {
  auto *funcs = globalPtr();
  return funcs && id_ ? funcs->newTime(id_, frame, time) : nullptr;
}

short NodeEditor::state() const {
  auto *funcs = globalPtr();
  return funcs && id_ ? funcs->getState(id_) : 0;
}

void NodeEditor::setState(short state) const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->setState(id_, state);
}

void NodeEditor::open() const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->open(id_);
}

LWError NodeEditor::Load(LoadState &state) {
  auto *funcs = globalPtr();
  // The host reads the editor's data directly from the host load state wrapped by state.
  return funcs && id_ ? funcs->load(id_, state.host()) : nullptr;
}

LWError NodeEditor::Save(SaveState &state) {
  auto *funcs = globalPtr();
  return funcs && id_ ? funcs->save(id_, state.host()) : nullptr;
}

}  // namespace plexa

/*
 * Implements the C function tables handed to modules: node, input, output, utility and editor
 * calls. Most entries turn an opaque handle into a host object through NodeSystem's lookups. When
 * the handle is unknown or an argument is refused, they record a fault naming the call and return
 * null, 0 or nothing instead of acting. The tables are file-level statics whose addresses the
 * *Table functions return, and the second input table is offered only to hosts reporting version
 * 9.5 or later.
 */
#include "host/nodes/node_globals.h"

#include <cstring>
#include <exception>
#include <sstream>

#include "host/nodes/editor.h"
#include "host/nodes/node_system.h"
#include "host/nodes/value.h"

namespace host::nodes {
namespace {

NodeSystem &nodes() {
  return NodeSystem::instance();
}

void fault(const char *call, const std::string &problem) {
  // Faults read as "call: problem", for example "NodeEditorFuncs.open: unknown editor " followed
  // by the handle's address.
  nodes().fault(std::string(call) + ": " + problem);
}

std::string pointerText(const void *pointer) {
  std::ostringstream out;
  out << pointer;
  return out.str();
}

std::string handle(const char *kind, const void *pointer) {
  return std::string("unknown ") + kind + ' ' + pointerText(pointer);
}

// Records a fault and returns null when the id is not a live node, so callers need only a null
// test.
Node *nodeOrFault(const char *call, NodeID id) {
  Node *node = nodes().findNode(id);
  if (!node) fault(call, handle("node", id));
  return node;
}

NodeEditor *editorOrFault(const char *call, NodeEditorID id) {
  NodeEditor *editor = nodes().findEditor(id);
  if (!editor) fault(call, handle("editor", id));
  return editor;
}

// A type with no value size, such as NOT_FUNCTION, is refused with "the host carries no function
// values". The name is checked only once the type passes, and a null name is faulted as well.
bool declarable(const char *call, ConnectionType type, const char *name) {
  if (!isValueType(type)) {
    fault(call, std::string("the host carries no ") + typeName(type) + " values");
    return false;
  }
  if (!name) fault(call, "null name");
  return name != nullptr;
}

// ---- "NodeFuncs" ----

LWChanGroupID chanGrp(NodeID id) {
  Node *node = nodeOrFault("NodeFuncs.chanGrp", id);
  // A node's channel group is its editor's envelope group.
  return node ? node->editor().envGroup() : nullptr;
}

void setNodeColor(NodeID id, int r, int g, int b) {
  if (Node *node = nodeOrFault("NodeFuncs.setNodeColor", id)) node->setColour({r, g, b});
}

void updateNodePreview(NodeID id) {
  if (Node *node = nodeOrFault("NodeFuncs.updateNodePreview", id)) node->countPreviewUpdate();
}

void setNodePreviewType(NodeID id, int type) {
  if (Node *node = nodeOrFault("NodeFuncs.setNodePreviewType", id)) node->setPreviewType(type);
}

LWNodeFuncs nodeFuncs = {chanGrp, setNodeColor, updateNodePreview, setNodePreviewType};

// ---- "NodeInputFuncs" and "NodeInputFuncs 2" ----

NodeInputID createInput(NodeID id, ConnectionType type, const char *name, NodeInputEvent *event) {
  const char *call = "NodeInputFuncs.create";
  Node *node = nodeOrFault(call, id);
  // Returns null without adding a socket when the node, the type or the name is refused.
  if (!node || !declarable(call, type, name)) return nullptr;
  return node->addInput(type, name, event).id();
}

void destroyInput(NodeID id, NodeInputID inputId) {
  const char *call = "NodeInputFuncs.destroy";
  Input *input = nodes().findInput(inputId);
  if (!input) return fault(call, handle("input", inputId));
  // A null node id skips the ownership test. Any other id, including an unknown one, must be the
  // input's own node or the call is refused.
  if (id && nodes().findNode(id) != &input->node()) {
    return fault(call, "input \"" + input->name() + "\" is not node " + pointerText(id) + "'s");
  }
  input->node().removeInput(*input);
}

int evaluateInput(NodeInputID input, LWNodalAccess *access, void *value) {
  // Only a null handle is turned away here; a result of 0 means no value was written.
  return input ? Input::from(input)->evaluate(access, value) : 0;
}

int checkInput(NodeInputID input) {
  return input && Input::from(input)->isConnected() ? 1 : 0;
}

ConnectionType inputType(NodeInputID id) {
  Input *input = nodes().findInput(id);
  if (!input) fault("NodeInputFuncs 2.type", handle("input", id));
  return input ? input->type() : NOT_SET;
}

NodeID inputNode(NodeInputID id) {
  Input *input = nodes().findInput(id);
  if (!input) fault("NodeInputFuncs 2.node", handle("input", id));
  return input ? input->node().id() : nullptr;
}

LWNodeInputFuncs inputFuncs = {createInput, destroyInput, evaluateInput, checkInput};

// The same functions as inputFuncs, led by a 2 and listed in a different order, with check before
// evaluate.
LWNodeInputFuncs2 inputFuncs2 = {2,         createInput, destroyInput, checkInput,
                                 inputType, inputNode,   evaluateInput};

// ---- "NodeOutputFuncs" ----

NodeOutputID createOutput(NodeID id, ConnectionType type, const char *name) {
  const char *call = "NodeOutputFuncs.create";
  Node *node = nodeOrFault(call, id);
  if (!node || !declarable(call, type, name)) return nullptr;
  return node->addOutput(type, name).id();
}

void destroyOutput(NodeID id, NodeOutputID outputId) {
  const char *call = "NodeOutputFuncs.destroy";
  Output *output = nodes().findOutput(outputId);
  if (!output) return fault(call, handle("output", outputId));
  if (id && nodes().findNode(id) != &output->node()) {
    return fault(call, "output \"" + output->name() + "\" is not node " + pointerText(id) + "'s");
  }
  output->node().removeOutput(*output);
}

void setValue(NodeValue value, void *data) {
  if (value) ValueRequest::from(value)->set(data);
}

NodeOutputID outputOf(NodeValue value) {
  return value ? ValueRequest::from(value)->output().id() : nullptr;
}

LWNodeOutputFuncs outputFuncs = {createOutput, destroyOutput, setValue, outputOf};

// ---- "NodeUtilityFuncs" ----

void clearMaterial(LWNodalMaterial *material) {
  if (material) *material = LWNodalMaterial{};
}

LWNodeUtilityFuncs utilityFuncs = {clearMaterial};

// ---- "NodeEditorFuncs" ----

NodeEditorID createEditor(const char *title, const char *rootName, const LWRootCallbacks *root,
                          void *rootData) {
  // A null title or root name becomes an empty string; NodeSystem then names an empty root "Root".
  return nodes().createEditor(title ? title : "", rootName ? rootName : "", root, rootData).id();
}

void destroyEditor(NodeEditorID id) {
  // destroyEditor returns false when the id was never registered or is already destroyed.
  if (!nodes().destroyEditor(id)) fault("NodeEditorFuncs.destroy", handle("editor", id));
}

void *rootData(NodeEditorID id) {
  NodeEditor *editor = editorOrFault("NodeEditorFuncs.rootData", id);
  return editor ? editor->root().data() : nullptr;
}

NodeInputID addRootInput(NodeEditorID id, ConnectionType type, const char *name,
                         NodeInputEvent *event) {
  const char *call = "NodeEditorFuncs.addInput";
  NodeEditor *editor = editorOrFault(call, id);
  if (!editor || !declarable(call, type, name)) return nullptr;
  return editor->addRootInput(type, name, event).id();
}

void setUpdate(NodeEditorID id, NodeEditorUpdate *update, void *userData) {
  if (NodeEditor *editor = editorOrFault("NodeEditorFuncs.setUpdate", id)) {
    editor->setUpdate(update, userData);
  }
}

void setEnvGroup(NodeEditorID id, LWChanGroupID group) {
  if (NodeEditor *editor = editorOrFault("NodeEditorFuncs.setEnvGroup", id)) {
    editor->setEnvGroup(group);
  }
}

LWError initEditor(NodeEditorID id, int mode) {
  NodeEditor *editor = editorOrFault("NodeEditorFuncs.init", id);
  return editor ? editor->init(mode) : nullptr;
}

void cleanupEditor(NodeEditorID id) {
  if (NodeEditor *editor = editorOrFault("NodeEditorFuncs.cleanup", id)) editor->cleanup();
}

LWError newTimeEditor(NodeEditorID id, LWFrame frame, LWTime time) {
  NodeEditor *editor = editorOrFault("NodeEditorFuncs.newTime", id);
  return editor ? editor->newTime(frame, time) : nullptr;
}

short getState(NodeEditorID id) {
  NodeEditor *editor = editorOrFault("NodeEditorFuncs.getState", id);
  // An unknown editor reads as state 0.
  return editor ? editor->state() : 0;
}

void setState(NodeEditorID id, short state) {
  if (NodeEditor *editor = editorOrFault("NodeEditorFuncs.setState", id)) editor->setState(state);
}

void openEditor(NodeEditorID id) {
  if (NodeEditor *editor = editorOrFault("NodeEditorFuncs.open", id)) editor->open();
}

// Nothing of C++ may cross into the module, not even an allocation failure.
template <typename Operation>
LWError guarded(NodeEditor &editor, Operation operation) {
  try {
    // Both a normal result and an exception's message pass through keepError, so the module
    // receives the editor's kept error either way.
    return editor.keepError(operation());
  } catch (const std::exception &error) {
    return editor.keepError(error.what());
  }
}

LWError loadEditor(NodeEditorID id, const LWLoadState *state) {
  NodeEditor *editor = editorOrFault("NodeEditorFuncs.load", id);
  if (!editor) return nullptr;
  // A missing state is reported through the editor's kept error, not through the fault list.
  if (!state) return editor->keepError("no load state");
  return guarded(*editor, [&] { return editor->load(*state); });
}

LWError saveEditor(NodeEditorID id, const LWSaveState *state) {
  NodeEditor *editor = editorOrFault("NodeEditorFuncs.save", id);
  if (!editor) return nullptr;
  if (!state) return editor->keepError("no save state");
  return guarded(*editor, [&] { return editor->save(*state); });
}

LWNodeEditorFuncs editorFuncs = {
    createEditor,  destroyEditor, rootData, addRootInput, setUpdate,  setEnvGroup, initEditor,
    cleanupEditor, newTimeEditor, getState, setState,     openEditor, loadEditor,  saveEditor};

}  // namespace

LWNodeFuncs *nodeFuncsTable() {
  return &nodeFuncs;
}

LWNodeInputFuncs *nodeInputFuncsTable() {
  return &inputFuncs;
}

LWNodeInputFuncs2 *nodeInputFuncs2Table() {
  return &inputFuncs2;
}

void *nodeInputFuncs2For(const HostIdentity &identity) {
  const int major = identity.majorVersion(), minor = identity.minorVersion();
  // Example: 9.3 fails both tests and gets null; 9.5 and 10.0 get the table.
  const bool offered = major > 9 || (major == 9 && minor >= 5);
  return offered ? nodeInputFuncs2Table() : nullptr;
}

LWNodeOutputFuncs *nodeOutputFuncsTable() {
  return &outputFuncs;
}

LWNodeUtilityFuncs *nodeUtilityFuncsTable() {
  return &utilityFuncs;
}

LWNodeEditorFuncs *nodeEditorFuncsTable() {
  return &editorFuncs;
}

}  // namespace host::nodes

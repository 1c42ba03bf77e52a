/*
 * Connects plug-in nodes to the host's node input and output functions. openInputTable picks the
 * newer input table when the host version supports it. It copies the create, destroy, evaluate and
 * check functions into InputOperations and keeps the global handle alongside them. LWNodeInput
 * holds that table for its whole life. LWNodeOutput creates its host output on construction and
 * destroys it in its destructor. inputEvent is the static entry the host calls with the handler as
 * instance.
 */
#include "plexa/node.h"

#include "plexa/barrier.h"
#include "plexa/handlers.h"
#include "plexa/host_words.h"

namespace plexa {

namespace {
template <class Table, const char *Name>
InputTable open() {
  auto handle = std::make_unique<nGlobalBase<Table, Name>>();
  InputOperations operations;
  // The functions are copied only when the host supplies the table.
  if (Table *table = handle->globalPtr()) {
    operations.create = table->create;
    operations.destroy = table->destroy;
    operations.evaluate = table->evaluate;
    operations.check = table->check;
  }
  // The handle moves with the copied functions, so the global stays held for as long as the
  // operations are used.
  return InputTable{std::move(handle), operations};
}
}  // namespace

InputTable openInputTable() {
  if (hasNodeInputFuncs2(hostVersion())) return open<LWNodeInputFuncs2, inFuncs2>();
  return open<LWNodeInputFuncs, inFuncs>();
}

namespace {
// What evaluate() does without the host's function: leaves the value as the
// caller filled it.
int evaluateNothing(NodeInputID, LWNodalAccess *, void *) {
  return 0;
}
}  // namespace

BoundInput LWNodeInput::bound() const {
  auto evaluate = table_.operations.evaluate;
  // A missing evaluate is swapped for evaluateNothing, so callers of the bound input never check
  // for null.
  return {evaluate ? evaluate : &evaluateNothing, id_};
}

LWNodeInput::~LWNodeInput() {
  // Only inputs made with destroyWithObject set remove themselves. LWNode::addInput sets it and
  // NodeEditor::addInput does not.
  if (destroyWithObject_ && table_.operations.destroy) table_.operations.destroy(node_, id_);
}

LWNodeOutput::LWNodeOutput(NodeID node, ConnectionType type, const char *name) : node_(node) {
  if (auto *funcs = globalPtr()) id_ = funcs->create(node, type, name);
}

LWNodeOutput::~LWNodeOutput() {
  if (auto *funcs = globalPtr()) funcs->destroy(node_, id_);
}

std::unique_ptr<LWNodeInput> LWNode::addInput(ConnectionType type, const char *name,
                                              NodeInputEvent *event) {
  InputTable table = openInputTable();
  // The id is null when the table has no create function, yet an LWNodeInput is still returned.
  NodeInputID id =
      table.operations.create ? table.operations.create(id_, type, name, event) : nullptr;
  return std::make_unique<LWNodeInput>(std::move(table), id_, id, true);
}

void LWNode::setNodeColour(int red, int green, int blue) const {
  if (auto *funcs = globalPtr()) funcs->setNodeColor(id_, red, green, blue);
}

void LWNode::updatePreview() const {
  if (auto *funcs = globalPtr()) funcs->updateNodePreview(id_);
}

LWChanGroupID LWNode::channelGroup() const {
  auto *funcs = globalPtr();
  return funcs ? funcs->chanGrp(id_) : nullptr;
}

int LWNode::inputEvent(void *instance, NodeInputID input, LWNodalEvent event) {
  // Stays 1 when the instance is null or the handler call does not complete.
  int answer = 1;
  guarded("An exception occured in NodeHandler::InputEvent():", [&] {
    if (instance) answer = static_cast<NodeHandler *>(instance)->InputEvent(input, event);
  });
  return answer;
}

}  // namespace plexa

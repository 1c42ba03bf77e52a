/*
 * Implements input and output sockets and the links between them. An input holds at most one
 * source output, each output lists the inputs it feeds, and link and unlink keep both sides in
 * step. Evaluating an input asks its source for a value in the input's own type. An output shared
 * by several inputs goes through the thread's SampleValues cache; otherwise it asks its node to
 * fill a ValueRequest and converts the result when the types differ. Sockets register with
 * NodeSystem for their lifetime.
 */
#include "host/nodes/sockets.h"

#include <algorithm>
#include <cstring>

#include "evaluation_scope.h"
#include "host/nodes/node.h"
#include "host/nodes/node_system.h"
#include "host/nodes/sample_values.h"
#include "host/nodes/value.h"

namespace host::nodes {

void ValueRequest::set(const void *value) {
  if (!value) return;
  // Copies the output type's full size, and memmove tolerates a source that overlaps the buffer. A
  // null value leaves the request unwritten.
  std::memmove(buffer_, value, valueSize(output_->type()));
  written_ = true;
}

Input::Input(Node &node, ConnectionType type, std::string name, NodeInputEvent *event)
    : node_(&node), type_(type), name_(std::move(name)), event_(event) {
  NodeSystem::instance().enlist(*this);
}

Input::~Input() {
  // Unlinked before dismissal, so the source output never lists a dead input.
  unlink(*this);
  NodeSystem::instance().dismiss(*this);
}

int Input::evaluate(LWNodalAccess *access, void *value) const {
  const Output *source = source_;
  if (!source || !value) return 0;
  // Passing type_ as the wanted type means a scalar input fed by a colour receives the colour's
  // mean.
  return source->evaluate(access, type_, value);
}

void Input::notify(LWNodalEvent event) const {
  if (event_) event_(node_->eventData(), id(), event);
}

Output::Output(Node &node, ConnectionType type, std::string name)
    : node_(&node), type_(type), name_(std::move(name)) {
  NodeSystem::instance().enlist(*this);
}

// An output outlived by what it fed leaves those inputs unconnected.
Output::~Output() {
  for (Input *target : targets_) target->source_ = nullptr;
  NodeSystem::instance().dismiss(*this);
}

int Output::evaluate(LWNodalAccess *access, ConnectionType want, void *value) const {
  if (SampleValues *values = SampleValues::current()) {
    values->noteRecord(access);
    // Only an output that several inputs read can be asked twice.
    if (targets_.size() > 1) return values->evaluate(*this, access, want, value);
  }
  return compute(access, want, value);
}

int Output::compute(LWNodalAccess *access, ConnectionType want, void *value) const {
  EvaluationScope scope(*node_);
  // When the scope cannot be entered, nothing is computed and 0 is returned.
  if (!scope.entered()) return 0;
  if (want == type_) {
    ValueRequest request(*this, value);
    node_->evaluate(access, request);
    return request.written() ? 1 : 0;
  }
  // The node writes in its own layout; the caller's buffer is only touched
  // once there is a value to convert.
  ValueStorage own{};
  ValueRequest request(*this, &own);
  node_->evaluate(access, request);
  if (!request.written()) return 0;
  convertValue(type_, &own, want, value);
  return 1;
}

void link(Output &from, Input &to) {
  // Unlinking first keeps an input to one source, and a repeated link does not list the input
  // twice.
  unlink(to);
  to.source_ = &from;
  from.targets_.push_back(&to);
}

void unlink(Input &to) {
  if (!to.source_) return;
  auto &targets = to.source_->targets_;
  // Removes every occurrence of this input from the source's list.
  targets.erase(std::remove(targets.begin(), targets.end(), &to), targets.end());
  to.source_ = nullptr;
}

}  // namespace host::nodes

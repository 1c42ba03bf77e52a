/*
 * Builds a script of simulated user steps. Each builder fills one UserStep and appends it through
 * add, which returns the script so calls can be chained. ControlRef names a classic control either
 * by type and ordinal or by label.
 */
#include "host/panels/scripted_user.h"

namespace host::panels {
namespace {

UserStep stepOf(UserStep::Action action) {
  UserStep step;
  step.action = action;
  return step;
}

}  // namespace

ClassicControl *ControlRef::find(const ClassicPanel &panel) const {
  // When a type is set the label is ignored and the control is found by type and ordinal.
  return type ? panel.controlOfType(*type, ordinal) : panel.controlLabelled(label);
}

std::string ControlRef::describe() const {
  // A typed reference prints as its type name, " #" and the ordinal; otherwise the label is
  // printed in quotes.
  if (type) return std::string(toString(*type)) + " #" + std::to_string(ordinal);
  return '"' + label + '"';
}

UserScript &UserScript::add(UserStep step) {
  steps_.push_back(std::move(step));
  return *this;
}

UserScript &UserScript::click(ControlRef list, int row, int qualifiers) {
  UserStep step = stepOf(UserStep::Action::ClickRow);
  step.target = std::move(list);
  step.row = row;
  step.qualifiers = qualifiers;
  return add(std::move(step));
}

UserScript &UserScript::doubleClick(const ControlRef &list, int row) {
  // Recorded as two ClickRow steps on the same row, using click's default qualifiers.
  click(list, row);
  return click(list, row);
}

UserScript &UserScript::press(std::string buttonLabel) {
  UserStep step = stepOf(UserStep::Action::Press);
  // Buttons are only looked up by label.
  step.target = ControlRef::labelled(std::move(buttonLabel));
  return add(std::move(step));
}

UserScript &UserScript::type(ControlRef field, std::string text) {
  UserStep step = stepOf(UserStep::Action::Type);
  step.target = std::move(field);
  step.text = std::move(text);
  return add(std::move(step));
}

UserScript &UserScript::wait(int milliseconds) {
  UserStep step = stepOf(UserStep::Action::Wait);
  step.milliseconds = milliseconds;
  return add(std::move(step));
}

UserScript &UserScript::ok() {
  // Ok, cancel and closeWindow carry only their action; their other step fields keep the values
  // stepOf leaves.
  return add(stepOf(UserStep::Action::Ok));
}

UserScript &UserScript::cancel() {
  return add(stepOf(UserStep::Action::Cancel));
}

UserScript &UserScript::closeWindow() {
  return add(stepOf(UserStep::Action::CloseWindow));
}

}  // namespace host::panels

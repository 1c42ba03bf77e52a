/*
 * Wraps one host-side variant parameter handle that the function table from globalPtr() creates
 * and destroys. Every call first checks that the table and the handle exist, and does nothing
 * otherwise.
 */
#include "plexa/vparm.h"

namespace plexa {

VParm::VParm(int type, const char *name, LWChanGroupID group) {
  if (auto *funcs = globalPtr()) id_ = funcs->create(type, name, group);
}

VParm::~VParm() {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->destroy(id_);
}

VParm &VParm::operator=(const VParm &other) {
  // Only the contents are copied: id_ is kept, so each object still releases only its own handle.
  if (auto *funcs = globalPtr(); funcs && id_ && other.id_ && this != &other) {
    funcs->copy(id_, other.id_);
  }
  return *this;
}

double VParm::value(LWTime time) const {
  // The array starts zeroed, so a missing table or handle yields 0.0. Only the first of the three
  // components is returned.
  double v[3] = {0.0, 0.0, 0.0};
  values(time, v);
  return v[0];
}

void VParm::values(LWTime time, double out[3]) const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->getVal(id_, time, out);
}

void VParm::setValues(LWTime time, const double *values) const {
  if (auto *funcs = globalPtr(); funcs && id_) funcs->setVal(id_, time, values);
}

LWError VParm::Load(LoadState &state) {
  auto *funcs = globalPtr();
  return funcs && id_ ? funcs->load(id_, state.host()) : nullptr;
}

LWError VParm::Save(SaveState &state) {
  auto *funcs = globalPtr();
  return funcs && id_ ? funcs->save(id_, state.host()) : nullptr;
}

}  // namespace plexa

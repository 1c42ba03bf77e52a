/*
 * Keeps animatable parameters of one to three values: each holds constants until a key is set,
 * then one envelope per value in the channel store. Parameters are owned here and found by handle;
 * envelopes are made, named and destroyed through channels_, and value() reads an envelope where
 * one exists and the constant otherwise.
 */
#include "host/scene/parameters.h"

#include <algorithm>

#include <lwsdk/vparm.h>

namespace host::scene {
namespace {

// Envelope names per value: "Name" for one value, "Name.X" ... for vectors.
std::string envelopeName(const Parameter &parameter, int index) {
  // For a vector 'Position', value 1 gets 'Position.Y'; a colour would get '.G'.
  if (parameter.dimension() == 1) return parameter.name;
  static constexpr const char *kVector[] = {".X", ".Y", ".Z"};
  static constexpr const char *kColor[] = {".R", ".G", ".B"};
  // The low four bits hold the value's shape: none, vector or colour.
  const bool color = (parameter.type & 0x0F) == LWVPDT_COLOR;
  return parameter.name + (color ? kColor : kVector)[index];
}

}  // namespace

int Parameter::dimension() const {
  return LWVP_DIMENSION(type);
}

bool isParameterType(int type) {
  const int kind = LWVP_KIND(type);
  const int shape = type & 0x0F;
  // Accepted only with no bits above the low byte, a kind from LWVP_FLOAT to LWVP_TIME, and a
  // plain, vector or colour shape.
  const bool knownKind = kind >= LWVP_FLOAT && kind <= LWVP_TIME && (type & ~0xFF) == 0;
  return knownKind && (shape == 0 || shape == LWVPDT_VECTOR || shape == LWVPDT_COLOR);
}

Parameter *Parameters::create(int type, std::string name, Handle group) {
  if (!isParameterType(type)) return nullptr;
  auto created = std::make_unique<Parameter>();
  created->handle = newHandle();
  created->type = type;
  created->name = std::move(name);
  created->group = group;
  parameters_.push_back(std::move(created));
  return parameters_.back().get();
}

void Parameters::destroy(Handle handle) {
  auto it = std::find_if(parameters_.begin(), parameters_.end(),
                         [&](const auto &p) { return p->handle == handle; });
  // Handle 0 never names a parameter; its envelopes are destroyed before the parameter goes.
  if (handle == 0 || it == parameters_.end()) return;
  clearKeys(**it);
  parameters_.erase(it);
}

Parameter *Parameters::find(Handle handle) const {
  for (const auto &p : parameters_) {
    if (p->handle == handle && handle != 0) return p.get();
  }
  return nullptr;
}

void Parameters::setValue(Parameter &parameter, double time, const double *values) {
  // Once animated, setting a value sets a key at time instead of the constant.
  if (parameter.animated()) {
    setKey(parameter, time, values);
    return;
  }
  std::copy(values, values + parameter.dimension(), parameter.constant.begin());
}

void Parameters::setKey(Parameter &parameter, double time, const double *values) {
  // Envelopes are made first, so a parameter's first key turns it into an animated one.
  animate(parameter);
  for (int i = 0; i < parameter.dimension(); ++i) {
    if (Envelope *e = envelope(parameter, i)) e->setValue(time, values[i]);
  }
}

int Parameters::value(const Parameter &parameter, double time, double *values) const {
  for (int i = 0; i < parameter.dimension(); ++i) {
    const Envelope *e = envelope(parameter, i);
    // Each value falls back to the constant where its envelope is missing.
    values[i] = e ? e->evaluate(time) : parameter.constant[i];
  }
  return parameter.dimension();
}

bool Parameters::copy(Parameter &to, const Parameter &from) {
  if (to.type != from.type) return false;
  // Copying onto itself returns before clearKeys would destroy the keys to be read.
  if (&to == &from) return true;
  clearKeys(to);
  to.constant = from.constant;
  if (!from.animated()) return true;
  animate(to);
  for (int i = 0; i < to.dimension(); ++i) {
    const Envelope *source = envelope(from, i);
    Envelope *target = envelope(to, i);
    if (source && target) target->keys = source->keys;
    if (target) {
      // Every copied key gets a new handle, so no handle is shared with the source.
      for (EnvelopeKey &key : target->keys) key.handle = newHandle();
    }
  }
  return true;
}

void Parameters::clearKeys(Parameter &parameter) {
  for (Handle &e : parameter.envelopes) {
    if (e != 0) channels_->destroyEnvelope(e);
    // Zeroing the slot means a second clear destroys nothing again.
    e = 0;
  }
}

Envelope *Parameters::envelope(const Parameter &parameter, int index) const {
  if (index < 0 || index >= parameter.dimension()) return nullptr;
  return channels_->envelope(parameter.envelopes[index]);
}

// The group may have gone since the parameter was made; the envelopes then
// live outside every group.
void Parameters::animate(Parameter &parameter) {
  if (parameter.animated()) return;
  const Handle group = channels_->group(parameter.group) ? parameter.group : 0;
  for (int i = 0; i < parameter.dimension(); ++i) {
    Envelope *e = channels_->createEnvelope(envelopeName(parameter, i), group);
    e->ofParameter = true;
    parameter.envelopes[i] = e->handle;
  }
}

}  // namespace host::scene

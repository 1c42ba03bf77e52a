// Animatable parameters ("variant parameters"): one to three values that are
// constant until keyed, then envelopes of the scene's channels.
#ifndef HOST_SCENE_PARAMETERS_H
#define HOST_SCENE_PARAMETERS_H

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/scene/channels.h"
#include "host/scene/handle.h"

namespace host::scene {

struct Parameter {
  Handle handle = 0;
  int type = 0;  // LWVP_*
  std::string name;
  Handle group = 0;
  std::array<double, 3> constant{0.0, 0.0, 0.0};
  // One envelope per value once keyed; all 0 while not animated.
  std::array<Handle, 3> envelopes{0, 0, 0};

  int dimension() const;
  bool animated() const { return envelopes[0] != 0; }
};

// True for the types LWVParmFuncs accepts.
bool isParameterType(int type);

// The scene's parameters. They keep their envelopes in the scene's channels,
// which must outlive this object.
class Parameters {
 public:
  explicit Parameters(Channels &channels) : channels_(&channels) {}

  // Null for a type isParameterType() refuses.
  Parameter *create(int type, std::string name, Handle group);
  // Destroys the parameter and its envelopes.
  void destroy(Handle parameter);
  Parameter *find(Handle handle) const;

  // The constant values, or (when animated) a key at `time`.
  void setValue(Parameter &parameter, double time, const double *values);
  // A key at `time`, creating the envelopes on the first key.
  void setKey(Parameter &parameter, double time, const double *values);
  // Writes dimension() values; returns dimension().
  int value(const Parameter &parameter, double time, double *values) const;
  // Makes `to` hold `from`'s constants and keys. False when their types differ.
  bool copy(Parameter &to, const Parameter &from);
  // Drops the envelopes: the parameter is constant again.
  void clearKeys(Parameter &parameter);

  // The envelope of value `index`; null while not animated.
  Envelope *envelope(const Parameter &parameter, int index) const;

 private:
  void animate(Parameter &parameter);

  Channels *channels_;
  std::vector<std::unique_ptr<Parameter>> parameters_;
};

}  // namespace host::scene

#endif

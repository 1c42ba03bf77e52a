#ifndef PLEXA_VPARM_H
#define PLEXA_VPARM_H

// The host's animatable values.

#include <lwsdk/vparm.h>

#include "plexa/global.h"
#include "plexa/storeable.h"

namespace plexa {

template <>
struct GlobalName<LWVParmFuncs> {
  static constexpr const char *value = LWVPARMFUNCS_GLOBAL;
};

// An animatable value of the host. Its saved form is the host's own: Load
// and Save hand the state to the host unchanged.
class VParm : public GlobalBase<LWVParmFuncs>, public Storeable {
 public:
  VParm(int type, const char *name, LWChanGroupID group);
  ~VParm() override;
  VParm(const VParm &) = delete;
  // Takes the other value's constant and keys; the parameter stays ours.
  VParm &operator=(const VParm &other);

  LWVParmID id() const { return id_; }
  // The value (first component) at `time`; safe on render threads.
  double value(LWTime time) const;
  void values(LWTime time, double out[3]) const;
  void setValues(LWTime time, const double *values) const;

  LWError Load(LoadState &state) override;
  LWError Save(SaveState &state) override;

 private:
  LWVParmID id_ = nullptr;
};

}  // namespace plexa

#endif

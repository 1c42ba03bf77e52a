// A module's surface shader ("ShaderHandler") attached to one surface.
#ifndef HOST_SHADING_SHADER_INSTANCE_H
#define HOST_SHADING_SHADER_INSTANCE_H

#include <memory>
#include <string>

#include <lwsdk/handler.h>
#include <lwsdk/shading.h>

#include "host/scene/surface.h"
#include "host/shading/server_instance.h"

namespace host::shading {

// Per frame the host calls init, newTime, evaluate for every sample of the
// surface, then cleanup. The flags are read right after init, as the
// application reads them, and hold for the frame.
class ShaderInstance final : public ServerInstance {
 public:
  // Activates "ShaderHandler" `server` with `version` (shaderVersion()) and
  // creates the instance with the surface's id as context. Throws
  // InstanceError.
  static std::unique_ptr<ShaderInstance> create(const std::string &server,
                                                const scene::Surface &surface, int version);

  int version() const { return version_; }

  // The module's render callbacks (nothing when it left one null). init
  // and newTime return the module's error text, "" when none.
  std::string init(int mode);
  std::string newTime(LWFrame frame, LWTime time);
  void cleanup();

  // The flags read at the last init (LWSHF_*); 0 before any.
  unsigned int flags() const { return flags_; }

  // Runs on render threads, many at once: the module's evaluate on the
  // sample's record, changed in place.
  void evaluate(LWShaderAccess *access) const {
    if (handler_.evaluate) handler_.evaluate(instance(), access);
  }

 private:
  ShaderInstance(const std::string &server, int version);

  int version_;
  LWRenderFuncs renderFuncs_{};
  LWShaderHandler handler_{};
  unsigned int flags_ = 0;
};

}  // namespace host::shading

#endif

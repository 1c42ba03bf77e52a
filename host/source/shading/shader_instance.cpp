/*
 * Builds a shader server instance. create() constructs it, points its handler record at the three
 * callback tables, and starts it with the surface's handle as the create context. init, newTime
 * and cleanup forward the render calls, and each is skipped when the server gave no callback.
 */
#include "host/shading/shader_instance.h"

#include <cstdint>

#include "host/callback_trace.h"

namespace host::shading {
namespace {

std::string text(LWError error) {
  return error ? error : "";
}

}  // namespace

std::unique_ptr<ShaderInstance> ShaderInstance::create(const std::string &server,
                                                       const scene::Surface &surface, int version) {
  std::unique_ptr<ShaderInstance> shader(new ShaderInstance(server, version));
  // handler_ lives inside the object, so its address stays valid for the server as long as the
  // unique_ptr does; the surface handle is passed as an integer cast to a pointer.
  shader->start(version, &shader->handler_,
                reinterpret_cast<void *>(static_cast<std::uintptr_t>(surface.handle)));
  return shader;
}

ShaderInstance::ShaderInstance(const std::string &server, int version)
    : ServerInstance(LWSHADER_HCLASS, server), version_(version) {
  // These pointers are set in the constructor, before start hands handler_ to activation.
  handler_.inst = &instanceFuncs_;
  handler_.item = &itemFuncs_;
  handler_.rend = &renderFuncs_;
}

std::string ShaderInstance::init(int mode) {
  if (renderFuncs_.init) CallbackTrace::note("init", describe(), "mode " + std::to_string(mode));
  std::string error = renderFuncs_.init ? text(renderFuncs_.init(instance(), mode)) : "";
  // flags_ is read again after every init, even one that returned an error, and is 0 when the
  // server gave no flags callback.
  flags_ = handler_.flags ? handler_.flags(instance()) : 0u;
  return error;
}

std::string ShaderInstance::newTime(LWFrame frame, LWTime time) {
  if (!renderFuncs_.newTime) return "";
  CallbackTrace::note("newTime", describe(), "frame " + std::to_string(frame));
  return text(renderFuncs_.newTime(instance(), frame, time));
}

void ShaderInstance::cleanup() {
  if (!renderFuncs_.cleanup) return;
  CallbackTrace::note("cleanup", describe());
  renderFuncs_.cleanup(instance());
}

}  // namespace host::shading

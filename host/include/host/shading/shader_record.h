// The shader access record of one sample, in the layout of the host version
// being played, filled from the sample and its surface's channels.
#ifndef HOST_SHADING_SHADER_RECORD_H
#define HOST_SHADING_SHADER_RECORD_H

#include <utility>

#include <lwsdk/shading.h>

#include "host/scene/surface.h"
#include "host/shading/record_layout.h"
#include "host/shading/sample.h"

namespace host::shading {

// The record lives on the shading thread's stack: no allocation, no
// sharing. Shaders receive access() and change it in place.
class ShaderRecord {
 public:
  // All fields zero but `layout`.
  explicit ShaderRecord(RecordLayout layout);
  ShaderRecord(const ShaderRecord &) = delete;
  ShaderRecord &operator=(const ShaderRecord &) = delete;

  RecordLayout layout() const { return layout_; }
  LWShaderAccess *access() { return reinterpret_cast<LWShaderAccess *>(&record_); }

  // Every field from the sample and the channels. The surface's glossiness g
  // becomes roughness 1 / g (infinite for g = 0), so that a module reading
  // glossiness as 1 / roughness gets the surface editor's value back. The
  // light queries and ray functions are the host's (sample_context.h); the
  // shading colours and the replacement start black and at 0 %; the bump
  // height is 0 (the host has no bump textures).
  void fill(const Sample &sample, const scene::SurfaceChannels &channels);

  // Calls `f` with the record as its layout's type: LWShaderAccess93 &,
  // LWShaderAccess95 & or LWShaderAccess96 &. Code that reads or writes
  // fields by name is written once, as a generic lambda or template.
  template <class F>
  decltype(auto) visit(F &&f) {
    switch (layout_) {
      case RecordLayout::V93:
        return std::forward<F>(f)(record_.v93);
      case RecordLayout::V95:
        return std::forward<F>(f)(record_.v95);
      case RecordLayout::V96:
        break;
    }
    return std::forward<F>(f)(record_.v96);
  }
  template <class F>
  decltype(auto) visit(F &&f) const {
    return const_cast<ShaderRecord *>(this)->visit(
        [&](const auto &record) -> decltype(auto) { return std::forward<F>(f)(record); });
  }

 private:
  RecordLayout layout_;
  union Records {
    LWShaderAccess93 v93;
    LWShaderAccess95 v95;
    LWShaderAccess96 v96;
  } record_;
};

}  // namespace host::shading

#endif

// The nodal access record that node graphs are evaluated with, made from a
// sample's shader access record in the same layout.
#ifndef HOST_SHADING_NODAL_RECORD_H
#define HOST_SHADING_NODAL_RECORD_H

#include <utility>

#include <lwsdk/shading.h>

#include "host/scene/vec.h"
#include "host/shading/shader_record.h"

namespace host::shading {

// Lives on the shading thread's stack beside its shader record.
class NodalRecord {
 public:
  // Copies every field the two records share (the light queries and the ray
  // functions among them) from `shader`, as it is at this moment.
  explicit NodalRecord(const ShaderRecord &shader);
  NodalRecord(const NodalRecord &) = delete;
  NodalRecord &operator=(const NodalRecord &) = delete;

  RecordLayout layout() const { return layout_; }
  LWNodalAccess *access() { return reinterpret_cast<LWNodalAccess *>(&record_); }

  // As ShaderRecord::visit: LWNodalAccess93 &, 95 & or 96 &.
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

 private:
  RecordLayout layout_;
  union Records {
    LWNodalAccess93 v93;
    LWNodalAccess95 v95;
    LWNodalAccess96 v96;
  } record_;
};

// Where a node's sample is, read from a nodal access record of any layout
// (by its `layout` member), for the host's own nodes.
struct NodalGeometry {
  scene::Vec3 position{0, 0, 0};   // wPos
  scene::Vec3 normal{0, 1, 0};     // wNorm
  scene::Vec3 raySource{0, 0, 0};  // raySource
};

// False, leaving `geometry` alone, for a null record or an unknown layout.
bool readGeometry(const LWNodalAccess *access, NodalGeometry &geometry);

}  // namespace host::shading

#endif

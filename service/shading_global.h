#ifndef TESSALINE_SERVICE_SHADING_GLOBAL_H
#define TESSALINE_SERVICE_SHADING_GLOBAL_H

// The features' handle on the shading service.

#include "plexa/global.h"
#include "plexa/storeable.h"
#include "service/shading_service.h"

namespace plexa {

template <>
struct GlobalName<veskNodalShadingFuncs> {
  static constexpr const char *value = "veskTessalineServices";
};

// A user of the shared shading state: acquiring the service counts as one
// user for the handle's lifetime. Loads and saves the global graph.
class veskShadingGlobal : public GlobalBase<veskNodalShadingFuncs>, public Storeable {
 public:
  veskShadingGlobal() {
    if (auto *table = globalPtr()) table->acquire();
  }
  // A copy is one more user.
  veskShadingGlobal(const veskShadingGlobal &other) : veskShadingGlobal() {}
  veskShadingGlobal &operator=(const veskShadingGlobal &) { return *this; }
  ~veskShadingGlobal() override {
    if (auto *table = globalPtr()) table->release();
  }

  LWError Load(LoadState &state) override {
    auto *table = globalPtr();
    return table ? table->loadGraph(state.host()) : nullptr;
  }
  LWError Save(SaveState &state) override {
    auto *table = globalPtr();
    return table ? table->saveGraph(state.host()) : nullptr;
  }
};

}  // namespace plexa

#endif

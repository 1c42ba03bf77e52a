#ifndef TESSALINE_MODULE_SLOTS_H
#define TESSALINE_MODULE_SLOTS_H

#include "plexa/thread_slot.h"

namespace tessaline::slots {

// The per-thread contexts of an evaluation, allocated while the module loads
// and released when it unloads. Each throws "Couldn't allocate TLS index"
// when its slot could not be allocated.

// The global light group's restriction while the global shader evaluates.
const plexa::ThreadSlot &globalLightRestriction();
// The light group node's restriction.
const plexa::ThreadSlot &lightGroupRestriction();
// The global shader's per-sample context.
const plexa::ThreadSlot &currentSample();

}  // namespace tessaline::slots

#endif

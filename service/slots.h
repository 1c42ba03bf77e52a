#ifndef TESSALINE_SERVICE_SLOTS_H
#define TESSALINE_SERVICE_SLOTS_H

// The per-thread contexts of an evaluation: storage for the three slots the
// module allocates among its server registrations and releases at unload.

#include "plexa/thread_slot.h"

namespace tessaline::slots {

// Allocate each slot, in the order the module's load calls them. Throws when
// the platform has no slot left.
void allocateGlobalLightRestriction();
void allocateLightGroupRestriction();
void allocateCurrentSample();

// Each throws "Couldn't allocate TLS index" when its slot could not be
// allocated.

// The global light group's restriction while the global shader evaluates.
const plexa::ThreadSlot &globalLightRestriction();
// The light group node's restriction.
const plexa::ThreadSlot &lightGroupRestriction();
// The global shader's per-sample context.
const plexa::ThreadSlot &currentSample();

// The nodes that read the current sample count themselves in while they
// live (main thread). While none does, the global shader leaves the slot
// alone, sparing every sample its writes. Render threads only ask.
void addSampleReader();
void removeSampleReader();
bool anySampleReader();

}  // namespace tessaline::slots

#endif

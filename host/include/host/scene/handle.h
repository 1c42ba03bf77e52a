// Handles of scene things that the host hands out as opaque ids (surfaces,
// channel groups, envelopes, keys, parameters).
#ifndef HOST_SCENE_HANDLE_H
#define HOST_SCENE_HANDLE_H

#include <cstdint>

namespace host::scene {

// 0 is "none". Handles are unique in the process, not only in one scene, so
// that an id kept from a replaced scene never names a thing of the new one.
using Handle = std::uint64_t;

// A handle never handed out before. Thread-safe.
Handle newHandle();

}  // namespace host::scene

#endif

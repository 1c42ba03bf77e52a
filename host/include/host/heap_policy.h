// How the host program asks the C library's allocator to keep its heap.
#ifndef HOST_HEAP_POLICY_H
#define HOST_HEAP_POLICY_H

namespace host {

// A scene is built of hundreds of thousands of small blocks and taken down
// whole. glibc's fast bins keep small freed blocks apart, unmerged, until a
// larger request walks and merges all of them at once: over the heap of a
// large scene that walk misses the caches at every block, and made the time
// per object of a 64 000-object conversion grow to twice that of a small one.
// With no fast bins a freed block is merged as it is freed, while it is still
// in the caches; the per-thread caches in front of them stay. Call it first
// in main. Does nothing where the allocator is not glibc's.
void useSceneHeapPolicy();

}  // namespace host

#endif

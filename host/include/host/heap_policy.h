// How the host program asks the C library's allocator to keep its heap.
#ifndef HOST_HEAP_POLICY_H
#define HOST_HEAP_POLICY_H

namespace host {

// A scene is built of hundreds of thousands of small blocks and taken down
// whole. The Linux host links jemalloc, which keeps blocks of one size
// together and needs nothing here. Where glibc's allocator is the one in use
// (sanitizer and fuzzing builds leave it in place), its fast bins keep small
// freed blocks apart, unmerged, until a larger request walks and merges all of
// them at once: over the heap of a large scene that walk misses the caches at
// every block. With no fast bins a freed block is merged as it is freed, while
// it is still in the caches; the per-thread caches in front of them stay.
// Call it first in main. Does nothing for any other allocator.
void useSceneHeapPolicy();

}  // namespace host

#endif

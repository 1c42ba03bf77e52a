#include "host/heap_policy.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__) && !defined(HOST_HAVE_JEMALLOC)
#include <malloc.h>
#endif

namespace host {

void useSceneHeapPolicy() {
#if defined(__GLIBC__) && !defined(HOST_HAVE_JEMALLOC)
  mallopt(M_MXFAST, 0);
#endif
}

}  // namespace host

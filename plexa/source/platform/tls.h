#ifndef PLEXA_PLATFORM_TLS_H
#define PLEXA_PLATFORM_TLS_H

// The operating system's thread-local storage, one implementation per
// platform. Each call reports failure by its result and never throws.
namespace plexa::platform {

bool tlsAllocate(unsigned long &key);
void tlsFree(unsigned long key);
bool tlsGet(unsigned long key, void *&value);
bool tlsSet(unsigned long key, void *value);

}  // namespace plexa::platform

#endif

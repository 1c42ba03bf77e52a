#include <pthread.h>

#include "tls.h"

namespace plexa::platform {

bool tlsAllocate(unsigned long &key) {
  pthread_key_t k;
  if (pthread_key_create(&k, nullptr) != 0) return false;
  key = static_cast<unsigned long>(k);
  return true;
}

void tlsFree(unsigned long key) {
  pthread_key_delete(static_cast<pthread_key_t>(key));
}

// POSIX has no failure mode for a read of a valid key.
bool tlsGet(unsigned long key, void *&value) {
  value = pthread_getspecific(static_cast<pthread_key_t>(key));
  return true;
}

bool tlsSet(unsigned long key, void *value) {
  return pthread_setspecific(static_cast<pthread_key_t>(key), value) == 0;
}

}  // namespace plexa::platform

#include <windows.h>

#include "tls.h"

namespace plexa::platform {

bool tlsAllocate(unsigned long &key) {
  DWORD index = TlsAlloc();
  if (index == TLS_OUT_OF_INDEXES) return false;
  key = index;
  return true;
}

void tlsFree(unsigned long key) {
  TlsFree(static_cast<DWORD>(key));
}

// TlsGetValue clears the thread's last error when it succeeds, so a null
// value with an error code set is a real failure, not an unwritten slot.
bool tlsGet(unsigned long key, void *&value) {
  value = TlsGetValue(static_cast<DWORD>(key));
  return value != nullptr || GetLastError() == ERROR_SUCCESS;
}

bool tlsSet(unsigned long key, void *value) {
  return TlsSetValue(static_cast<DWORD>(key), value) != 0;
}

}  // namespace plexa::platform

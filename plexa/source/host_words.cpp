/*
 * Holds the host's global lookup function and two words read from it once, the system id and the
 * product info, from which the host type and version are taken.
 */
#include "plexa/host_words.h"

#include <cstdint>

#include <lwsdk/host.h>

namespace plexa {
namespace {
GlobalFunc *lookup = nullptr;
std::uint32_t systemWord = 0;
std::uint32_t productWord = 0;

std::uint32_t transientWord(const char *name) {
  if (!lookup) return 0;
  return static_cast<std::uint32_t>(
      reinterpret_cast<std::uintptr_t>(lookup(name, LWGLOBAL_TRANSIENT)));
}
}  // namespace

GlobalFunc *hostLookup() {
  return lookup;
}
void setHostLookup(GlobalFunc *f) {
  lookup = f;
}

// Must run after setHostLookup; until then both words stay zero.
void readHostWords() {
  systemWord = transientWord(LWSYSTEMID_GLOBAL);
  productWord = transientWord(LWPRODUCTINFO_GLOBAL);
}

std::uint32_t systemId() {
  return systemWord;
}
std::uint32_t productInfo() {
  return productWord;
}

bool isModeler() {
  return (systemWord & LWSYS_TYPEBITS) == LWSYS_MODELER;
}

HostVersion versionOf(std::uint32_t info) {
  return {static_cast<int>(LWINF_GETMAJOR(info)), static_cast<int>(LWINF_GETMINOR(info))};
}

HostVersion hostVersion() {
  return versionOf(productWord);
}

bool hasNodeInputFuncs2(HostVersion v) {
  // Example: 9.5 and 10.0 pass, 9.3 does not.
  return v.major > 9 || (v.major == 9 && v.minor >= 5);
}

}  // namespace plexa

#ifndef PLEXA_HOST_WORDS_H
#define PLEXA_HOST_WORDS_H

// The host's global lookup and identity words, kept from activation.

#include <cstdint>

#include <lwsdk/module.h>

namespace plexa {

// The words every activation refreshes: the host's global lookup and its
// identity. Written on the host's main thread at activation only; read from
// anywhere afterwards.
GlobalFunc *hostLookup();
void setHostLookup(GlobalFunc *lookup);

// Reads "System ID" and "Product Info" transiently and keeps both.
void readHostWords();

std::uint32_t systemId();
std::uint32_t productInfo();

// True inside the modelling program, where scene items do not exist.
bool isModeler();

struct HostVersion {
  int major;
  int minor;
};
HostVersion hostVersion();
HostVersion versionOf(std::uint32_t productInfo);

// Hosts from 9.5 on offer the second generation of node input functions.
bool hasNodeInputFuncs2(HostVersion version);

}  // namespace plexa

#endif

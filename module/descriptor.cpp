// The module's one export and the two functions the host calls around its use.
#include <clocale>

#include <lwsdk/module.h>

#include "module/load_status.h"
#include "plexa/registry.h"

#if defined(_WIN32)
#define TESSALINE_EXPORT __attribute__((dllexport))
#else
#define TESSALINE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TESSALINE_EXPORT ModuleDescriptor _mod_descrip;

namespace {

void *startup() {
  // The host formats numbers and texts shown to the user in the user's locale.
  std::setlocale(LC_ALL, "");
  if (tessaline::loadFailure()) return nullptr;
  _mod_descrip.serverDefs = plexa::ServerRegistry::module().publish();
  return _mod_descrip.serverDefs;
}

void shutdown(void *serverData) {
  if (serverData == _mod_descrip.serverDefs) _mod_descrip.serverDefs = nullptr;
  plexa::ServerRegistry::unpublish(static_cast<ServerRecord *>(serverData));
}

}  // namespace

extern "C" {
TESSALINE_EXPORT ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, startup, shutdown, nullptr,
};
}

#include "host/host.h"

namespace host {

Host &Host::instance() {
  static Host host;
  return host;
}

Host::Host() {
  defineGlobals();
}

// Modules go first, while every service they may call back into at shutdown
// and unload is still alive.
Host::~Host() {
  unloadModules();
}

void Host::defineGlobals() {
  globals_.defineWord(LWSYSTEMID_GLOBAL, [this] { return identity_.systemId(); });
  globals_.defineWord(LWPRODUCTINFO_GLOBAL, [this] { return identity_.productInfo(); });
  globals_.define(LWMESSAGEFUNCS_GLOBAL, MessageLog::table());
  globals_.define(LWINSTUPDATE_GLOBAL, reinterpret_cast<void *>(InstanceUpdateLog::function()));
  globals_.define(LWCOMMANDINTERFACE_GLOBAL,
                  reinterpret_cast<void *>(CommandInterpreter::function()));
}

ModuleFile &Host::loadModule(const std::string &path) {
  modules_.push_back(std::make_unique<ModuleFile>(path));
  globals_.attach(*modules_.back());
  return *modules_.back();
}

void Host::unloadModules() {
  while (!modules_.empty()) {
    globals_.detach(*modules_.back());
    modules_.pop_back();
  }
}

void Host::reset() {
  identity_.reset();
  globals_.reset();
  messages_.clear();
  instanceUpdates_.clear();
  commands_.clear();
}

}  // namespace host

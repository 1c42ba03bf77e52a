// What a new instance of a module's server saves, in the text form a scene
// holds it in: the saved form of a server, told by the module itself.
#ifndef HOST_SHADING_SERVER_TEMPLATE_H
#define HOST_SHADING_SERVER_TEMPLATE_H

#include <string>
#include <vector>

#include "host/blocks/block.h"

namespace host::shading {

// The handler classes whose instances keep data in a scene.
inline const char *const kSavingClasses[] = {"MasterHandler", "ShaderHandler", "NodeHandler"};

// The blocks a new instance of `server` (of `className`: "MasterHandler",
// "ShaderHandler" or "NodeHandler") saves, made and saved through the loaded
// modules as the application does, wrapped as a scene holds them: a
// `Server "MasterHandler" NAME { Data {...} }` at the top level, a
// `Shader NAME { Data {...} }` inside a Surface, a `Node NAME { Server ...
// Data {...} }` inside a graph. Throws InstanceError (no loaded module offers
// it, it cannot be made, or its save fails).
blocks::Block serverTemplate(const std::string &server, const std::string &className);

// The classes among kSavingClasses under which the loaded modules offer
// `server`, in that order.
std::vector<std::string> savingClassesOf(const std::string &server);

}  // namespace host::shading

#endif

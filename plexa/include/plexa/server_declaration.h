#ifndef PLEXA_SERVER_DECLARATION_H
#define PLEXA_SERVER_DECLARATION_H

// The names a server declares beside its class.

namespace plexa {

// What a server says about itself, declared beside its class as
//
//   static constexpr plexa::ServerDeclaration kServer{"veskFilter", "Filter", "vesk/Selection"};
//
// The registry makes the tags the host reads from it; the registration call
// of the server's kind (plexa/registry.h) reads `Server::kServer`.
struct ServerDeclaration {
  const char *name;      // the server name, saved in scenes: never changes once released
  const char *userName;  // the name the application shows
  // A node's group in the node editor, a command's command group; masters
  // and shaders have none.
  const char *group = nullptr;
  const char *description = nullptr;  // a command's line in the command list
};

}  // namespace plexa

#endif

// A server attached to a scene, an item or a surface: a master, an item
// handler or a surface shader.
#ifndef HOST_SCENE_SERVER_SLOT_H
#define HOST_SCENE_SERVER_SLOT_H

#include <cstdint>
#include <string>
#include <vector>

#include <lwsdk/types.h>

#include "host/blocks/block.h"

namespace host::scene {

struct ServerSlot {
  std::string className;  // "MasterHandler", "ShaderHandler", ...
  std::string name;       // the server's name, e.g. "veskTessaline"
  bool enabled = true;    // the user's switch; off sets LWSRVF_DISABLED
  // The running instance once a later stage creates one; the scene model
  // itself never creates or destroys instances.
  LWInstance instance = nullptr;
  // The instance's saved blocks as the scene file held them, kept unread and
  // written back unchanged until an instance takes them over.
  std::vector<blocks::Block> data;
  // Where the scene file gives the server ("scene.txt:7"), for messages;
  // empty for servers made in memory. Not part of the slot's value.
  std::string where;

  // The "LW Item Info 3" flag word.
  std::uint32_t flags() const;
};

bool operator==(const ServerSlot &a, const ServerSlot &b);

}  // namespace host::scene

#endif

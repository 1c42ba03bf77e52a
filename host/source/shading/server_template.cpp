/*
 * Builds, for one server, the block a scene would keep for it, holding the server's default data.
 * It makes a throwaway instance of the server's class, saves it into a "Data" block, and wraps
 * that in a block whose token and items depend on the class. Master and shader servers go through
 * MasterInstance and ShaderInstance, while node servers are built in a temporary node editor that
 * is destroyed before returning. savingClassesOf lists which of kSavingClasses a loaded module
 * offers for the server, and any save error or unsupported class throws InstanceError.
 */
#include "host/shading/server_template.h"

#include <lwsdk/handler.h>

#include "block_io.h"
#include "host/identity.h"
#include "host/loaded_modules.h"
#include "host/nodes/editor.h"
#include "host/nodes/module_node.h"
#include "host/nodes/node_system.h"
#include "host/scene/scene.h"
#include "host/services/scene_services.h"
#include "host/shading/master_instance.h"
#include "host/shading/record_layout.h"
#include "host/shading/shader_instance.h"

namespace host::shading {
namespace {

// Makes a block with a single text item, used for the node's Server entry.
blocks::Block leaf(const char *token, std::string text) {
  return blocks::Block(0, token, {blocks::Item(std::move(text))});
}

// Moves each saved block under a new "Data" block, so the vector passed in is consumed.
blocks::Block dataBlock(std::vector<blocks::Block> saved) {
  blocks::Block data(0, "Data");
  for (blocks::Block &block : saved) data.add(std::move(block));
  return data;
}

std::vector<blocks::Block> saveInstance(ServerInstance &instance) {
  std::vector<blocks::Block> data;
  const std::string error = instance.save(data);
  // An error text from the server's save becomes an exception that names the server.
  if (!error.empty()) throw InstanceError(instance.describe() + ": " + error);
  return data;
}

// The user's name of the server, for the node's name.
std::string userNameOf(const std::string &className, const std::string &server) {
  const ModuleFile *module = LoadedModules::instance().offering(className, server);
  const ServerInfo *info = module ? module->find(className, server) : nullptr;
  // Falls back to the server name when no module offers the server or its info has no user name.
  return info && info->userName() ? *info->userName() : server;
}

std::vector<blocks::Block> saveNode(const std::string &server) {
  nodes::NodeSystem &system = nodes::NodeSystem::instance();
  nodes::NodeEditor &editor = system.createEditor("template of " + server, "Root");
  const NodeEditorID id = editor.id();
  std::vector<blocks::Block> data;
  std::string error;
  // The node goes out of scope before the editor is destroyed, and a throw is caught so that
  // destroyEditor is still reached; the error is thrown again only afterwards.
  try {
    auto node = nodes::ModuleNode::create(editor, userNameOf(LWNODE_HCLASS, server), server);
    error = writeBlocks(data, [&](const LWSaveState &state) { return node->save(state); });
  } catch (const std::exception &e) {
    error = e.what();
  }
  system.destroyEditor(id);
  if (!error.empty()) throw InstanceError("NodeHandler " + server + ": " + error);
  return data;
}

}  // namespace

std::vector<std::string> savingClassesOf(const std::string &server) {
  std::vector<std::string> classes;
  for (const char *className : kSavingClasses) {
    if (LoadedModules::instance().offering(className, server)) classes.push_back(className);
  }
  return classes;
}

blocks::Block serverTemplate(const std::string &server, const std::string &className) {
  // Checked before anything is built, so an unknown server leaves the scene and the node system
  // untouched.
  if (!LoadedModules::instance().offering(className, server)) {
    throw InstanceError("no loaded module offers " + className + " " + server);
  }
  if (className == LWMASTER_HCLASS) {
    auto master = MasterInstance::create(server);
    return blocks::Block(0, "Server",
                         {blocks::Item(std::string(LWMASTER_HCLASS)), blocks::Item(server),
                          blocks::Item(dataBlock(saveInstance(*master)))});
  }
  if (className == LWSHADER_HCLASS) {
    // In the current scene, where the host's surface services find it.
    scene::Scene &scene = SceneServices::instance().scene();
    // Each call adds a new "template" object file and "Default" surface to the current scene, and
    // this function does not remove them.
    scene::Surface &surface = scene.addSurface(scene.addObjectFile("template"), "Default");
    auto shader =
        ShaderInstance::create(server, surface, shaderVersion(layoutFor(HostIdentity::instance())));
    return blocks::Block(0, "Shader",
                         {blocks::Item(server), blocks::Item(dataBlock(saveInstance(*shader)))});
  }
  if (className == LWNODE_HCLASS) {
    return blocks::Block(
        0, "Node",
        {blocks::Item(userNameOf(LWNODE_HCLASS, server)), blocks::Item(leaf("Server", server)),
         blocks::Item(dataBlock(saveNode(server)))});
  }
  // Any other class throws here, even when a module offers it.
  throw InstanceError(className + " " + server + " keeps no data in a scene");
}

}  // namespace host::shading

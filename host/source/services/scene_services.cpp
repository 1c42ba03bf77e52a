/*
 * Keeps one process-wide SceneServices that owns the current scene and publishes the service
 * tables to plug-ins through a global registry. The tables' functions reach the scene through
 * currentScene, which goes through this same instance. So setScene, loadScene and reset change
 * what every table sees from its next call on.
 */
#include "host/services/scene_services.h"

#include "host/scene/scene_file.h"
#include "service_tables.h"

namespace host {

namespace services {

scene::Scene &currentScene() {
  return SceneServices::instance().scene();
}

}  // namespace services

SceneServices &SceneServices::instance() {
  // The instance is allocated once and never deleted, so it is not destroyed at exit and calls
  // made during static destruction still find it.
  static SceneServices *services = new SceneServices;
  return *services;
}

SceneServices::SceneServices() : scene_(std::make_unique<scene::Scene>()) {}

void SceneServices::defineGlobals(GlobalRegistry &globals) {
  globals.define(LWITEMINFO_GLOBAL, services::itemInfoTable());
  globals.define(LWOBJECTINFO_GLOBAL, services::objectInfoTable());
  globals.define(LWOBJECTFUNCS_GLOBAL, services::sceneObjectsTable());
  globals.define(LWSURFACEFUNCS_GLOBAL, services::surfaceFuncsTable());
  globals.define(LWCHANNELINFO_GLOBAL, services::channelInfoTable());
  globals.define(LWENVELOPEFUNCS_GLOBAL, services::envelopeFuncsTable());
  globals.define(LWVPARMFUNCS_GLOBAL, services::vparmFuncsTable());
  globals.define(LWFILEIOFUNCS_GLOBAL, FileIo::table());
  globals.define(LWDIRINFOFUNC_GLOBAL, reinterpret_cast<void *>(Folders::function()));
  globals.define(LWFILEREQFUNC_GLOBAL, reinterpret_cast<void *>(FileRequests::function()));
  globals.define(LWINTERFACEINFO_GLOBAL, InterfaceState::record());
}

scene::Scene &SceneServices::setScene(std::unique_ptr<scene::Scene> scene) {
  // A null scene is replaced by an empty one, so scene_ stays non-null and currentScene can always
  // dereference it.
  scene_ = scene ? std::move(scene) : std::make_unique<scene::Scene>();
  return *scene_;
}

scene::Scene &SceneServices::loadScene(const std::string &path) {
  // If scene::loadScene returns null, setScene installs an empty scene in its place.
  return setScene(scene::loadScene(path));
}

NodeEditorID SceneServices::surfaceEditor(scene::Surface &surface) {
  // An installed surfaceEditorMaker_ takes precedence over the editor id stored on the surface.
  return surfaceEditorMaker_ ? surfaceEditorMaker_(surface) : surface.nodes.editor;
}

void SceneServices::reset() {
  scene_ = std::make_unique<scene::Scene>();
  folders_.reset();
  fileRequests_.clear();
  interface_.reset();
  fileIo_.clear();
}

}  // namespace host

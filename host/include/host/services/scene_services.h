// The current scene and the host services that act on it: the scene globals
// ("LW Item Info 3", "LW Object Info 4", "Scene Objects 4", "Surface
// Functions 3", "Channel Info 2", "Animation Envelopes", "LWVParmFuncs 2")
// and the file and folder globals ("File IO", "Directory Info", "File
// Request 2", "LW Interface Info 5").
#ifndef HOST_SERVICES_SCENE_SERVICES_H
#define HOST_SERVICES_SCENE_SERVICES_H

#include <memory>
#include <string>

#include "host/globals.h"
#include "host/scene/scene.h"
#include "host/services/file_io.h"
#include "host/services/file_requests.h"
#include "host/services/folders.h"
#include "host/services/interface_state.h"

namespace host {

// One per process, like the host: the global tables are static and act on
// the scene this object holds now, so a module keeps them across scenes.
// Never destroyed, so that modules unloading at the very end of the process
// still find it. The scene is changed on the main thread only.
class SceneServices {
 public:
  static SceneServices &instance();

  // Defines every global listed above in `globals`. Host calls it once.
  static void defineGlobals(GlobalRegistry &globals);

  // The current scene; an empty one after reset().
  scene::Scene &scene() { return *scene_; }
  // Makes `scene` the current scene (the old one goes).
  scene::Scene &setScene(std::unique_ptr<scene::Scene> scene);
  // Loads a scene file and makes it current. Throws scene::SceneError and
  // then keeps the current scene.
  scene::Scene &loadScene(const std::string &path);

  // The surface's node editor, as "Surface Functions" hands it to a module:
  // made by the maker when the surface has none yet (the application gives
  // every surface one). Null when no maker is set. Main thread.
  NodeEditorID surfaceEditor(scene::Surface &surface);
  // The layer that knows how a surface's editor is made (and taken down with
  // the scene's instances) sets it once; reset() keeps it.
  using SurfaceEditorMaker = NodeEditorID (*)(scene::Surface &surface);
  void setSurfaceEditorMaker(SurfaceEditorMaker maker) { surfaceEditorMaker_ = maker; }

  Folders &folders() { return folders_; }
  FileRequests &fileRequests() { return fileRequests_; }
  InterfaceState &interface() { return interface_; }
  FileIo &fileIo() { return fileIo_; }

  // An empty scene, default folders and interface state, an empty file
  // request script and logs, no open files.
  void reset();

 private:
  SceneServices();

  std::unique_ptr<scene::Scene> scene_;
  SurfaceEditorMaker surfaceEditorMaker_ = nullptr;
  Folders folders_;
  FileRequests fileRequests_;
  InterfaceState interface_;
  FileIo fileIo_;
};

}  // namespace host

#endif

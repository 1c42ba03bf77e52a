// The running instances behind a scene's servers: its masters and the
// shaders attached to its surfaces, and the node editors of its surfaces.
// The scene model keeps only what was saved; this makes the live objects
// from the loaded modules, and writes their state back for saving.
#ifndef HOST_SHADING_SCENE_INSTANCES_H
#define HOST_SHADING_SCENE_INSTANCES_H

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <lwsdk/types.h>

#include "host/address_hash.h"
#include "host/scene/scene.h"
#include "host/shading/master_instance.h"
#include "host/shading/record_layout.h"
#include "host/shading/shader_instance.h"

namespace host::shading {

// One per process, like the host, never destroyed: the host's command
// handlers act on it, and modules unloading at the very end of the process
// must not find it gone. Instances are found by the LWInstance a slot holds,
// so slots may move as the scene's vectors grow. Main thread only.
class SceneInstances {
 public:
  static SceneInstances &instance();

  // Makes what a render and the module's scene edits need, leaving what
  // exists: an instance for every "MasterHandler" slot of the scene and for
  // every shader slot of every surface (activated with
  // shaderVersion(layout)), each handed its slot's saved data; and the node
  // editor of every surface that holds a saved graph (createSurfaceEditor).
  // The other surfaces' editors are made when first asked for
  // (surfaceEditor): most surfaces of a large scene have no graph. A slot that cannot be made
  // or loaded stays without instance; returns one message for each, naming
  // the slot and why, and one for each mistake of the saved data that a
  // load passed over (see LoadState::problems); each begins with the place
  // in the scene file when the scene came from one.
  //
  // A binary scene is what the application and the module write, and the
  // application passes over blocks of saved data it does not know (a later
  // version of the module may have written them): in one, such a block is
  // no problem but a warning, one each, added to `warnings`. A text scene
  // is written by people, where such a block is most often a typo.
  std::vector<std::string> instantiate(scene::Scene &scene, RecordLayout layout,
                                       std::vector<std::string> *warnings = nullptr);

  // An instance for one slot (which must have none), its data loaded; sets
  // slot.instance. Throws InstanceError (with the load error, if that was
  // the failure; the instance is then destroyed).
  MasterInstance &instantiateMaster(scene::ServerSlot &slot);
  ShaderInstance &instantiateShader(scene::ServerSlot &slot, const scene::Surface &surface,
                                    int version);

  // The surface's node editor, made empty (from surface.nodes.enabled) when
  // it has none; destroyed by clear() when made here. Main thread.
  NodeEditorID surfaceEditor(scene::Surface &surface);

  // The object behind a slot's instance; null when the slot has none made
  // here, or one of the other kind.
  MasterInstance *master(const scene::ServerSlot &slot) const;
  ShaderInstance *shader(const scene::ServerSlot &slot) const;

  // Destroys the slot's instance (when made here) and clears slot.instance.
  void release(scene::ServerSlot &slot);

  // Writes every instance's data and every surface graph back into the
  // scene's slots, ready for saving the scene. Returns one message per
  // failure; that slot keeps its previous data.
  std::vector<std::string> save(scene::Scene &scene) const;

  // Destroys every instance and every surface editor made here, clearing the
  // current scene's slots that held them. Call it before the modules are
  // unloaded (Host::unloadModules does).
  void clear();

  // Live instances made here.
  std::size_t size() const { return instances_.size(); }
  // Those instances, oldest first.
  std::vector<ServerInstance *> live() const;

 private:
  SceneInstances() = default;

  template <class T>
  T *find(const scene::ServerSlot &slot) const;
  ServerInstance *find(LWInstance instance) const;
  void instantiateMasters(scene::Scene &scene, std::vector<std::string> &problems);
  void instantiateSurface(scene::Surface &surface, int version, std::vector<std::string> &problems);
  std::string makeSurfaceEditor(scene::Surface &surface);
  ServerInstance &adopt(scene::ServerSlot &slot, std::unique_ptr<ServerInstance> made);

  // In the order they were made, so that clear() takes them down newest
  // first; a released one leaves an empty place. The index finds one by its
  // handle (-> its place in made_) in constant time, as saving and
  // rendering a large scene ask for every instance.
  std::vector<std::unique_ptr<ServerInstance>> made_;
  std::unordered_map<LWInstance, std::size_t, AddressHash> instances_;
  std::vector<std::string> loadProblems_;  // of the loads since instantiate() began
  // Blocks those loads passed over, kept apart only while instantiating a
  // binary scene.
  std::vector<std::string> loadPassedOver_;
  bool passOverUnknown_ = false;
  std::vector<std::string> *passedOverSink() {
    return passOverUnknown_ ? &loadPassedOver_ : nullptr;
  }
  // Slots that could not be made: a second instantiate() does not try (and
  // report) them again.
  std::vector<std::pair<const scene::ServerSlot *, std::string>> failed_;  // with its server
  bool failedBefore(const scene::ServerSlot &slot) const;
  struct MadeEditor {
    NodeEditorID id;
    std::string title;
  };
  std::vector<MadeEditor> editors_;  // surfaces' editors made here
};

// One warning for every master of the scene that repeats an earlier one's
// class and server, naming both places: both are made, in the order of the
// file, and a module that keeps one global state for the server (as
// veskTessaline keeps its global graph) ends with what the later one loaded.
std::vector<std::string> repeatedMasters(const scene::Scene &scene);

}  // namespace host::shading

#endif

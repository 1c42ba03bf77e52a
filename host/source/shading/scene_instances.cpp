/*
 * Owns every master and shader instance made for the scene, and the node editors made for its
 * surfaces. instantiate walks the scene's masters and then each surface, making an editor for each
 * saved graph and an instance for each slot that has none, loading the slot's saved data. adopt
 * keeps each instance in made_, indexes it by its LWInstance in instances_, and links the scene
 * slot through slot.instance. A slot that failed once is remembered in failed_ by address and name
 * and not retried until clear. save writes each live instance back into its slot; clear unlinks
 * the slots, destroys the instances newest first and destroys the editors this object made.
 */
#include "host/shading/scene_instances.h"

#include <algorithm>
#include <unordered_set>

#include "host/loaded_modules.h"
#include "host/messages.h"
#include "host/nodes/editor.h"
#include "host/nodes/node_system.h"
#include "host/services/scene_services.h"
#include "host/shading/surface_graph.h"
#include "host/suggest.h"

namespace host::shading {
namespace {

std::string onSurface(const scene::Surface &surface) {
  return " on surface " + surfaceEditorTitle(surface);
}

// Forgets instances that are about to go from every slot of the scene.
template <class Gone>
void clearSlots(scene::Scene &scene, const Gone &gone) {
  // Only the slot's link is cleared; destroying the instance is left to the caller.
  auto clear = [&](scene::ServerSlot &slot) {
    if (slot.instance && gone(slot.instance)) slot.instance = nullptr;
  };
  for (scene::ServerSlot &slot : scene.masters()) clear(slot);
  for (scene::Surface *surface : scene.surfaces()) {
    for (scene::ServerSlot &slot : surface->shaders) clear(slot);
  }
}

// "scene.txt:7: " for a slot read from a file.
std::string placeOf(const scene::ServerSlot &slot) {
  return slot.where.empty() ? "" : slot.where + ": ";
}

// " (did you mean veskTessaline?)" when a loaded module offers a server of
// the class under a name close to the slot's.
std::string suggestServer(const scene::ServerSlot &slot) {
  // A name that a loaded module does offer gets no suggestion.
  if (LoadedModules::instance().offering(slot.className, slot.name)) return {};
  return didYouMean(slot.name, LoadedModules::instance().serverNames(slot.className));
}

}  // namespace

std::vector<std::string> repeatedMasters(const scene::Scene &scene) {
  std::vector<std::string> warnings;
  const auto &masters = scene.masters();
  for (std::size_t i = 0; i < masters.size(); ++i) {
    // Each master is compared only with earlier ones and the search stops at the first match, so
    // three identical masters give two warnings, each naming the first.
    for (std::size_t first = 0; first < i; ++first) {
      if (masters[first].className != masters[i].className ||
          masters[first].name != masters[i].name) {
        continue;
      }
      const std::string firstPlace =
          masters[first].where.empty() ? "" : " at " + masters[first].where;
      warnings.push_back(placeOf(masters[i]) + "a second " + masters[i].className + " " +
                         masters[i].name + " (the first is" +
                         (firstPlace.empty() ? " earlier" : firstPlace) +
                         "; both are made in file order, and state the module keeps once for "
                         "the server ends as the later one loads it)");
      break;
    }
  }
  return warnings;
}

SceneInstances &SceneInstances::instance() {
  static SceneInstances *instances = new SceneInstances();
  return *instances;
}

std::vector<std::string> SceneInstances::instantiate(scene::Scene &scene, RecordLayout layout,
                                                     std::vector<std::string> *warnings) {
  std::vector<std::string> problems;
  // Load problems and passed-over notes are collected per call, so both lists start empty.
  loadProblems_.clear();
  loadPassedOver_.clear();
  // The flag holds only during this pass and is cleared again once every surface is done.
  passOverUnknown_ = scene.encoding() == blocks::Encoding::Binary;
  instantiateMasters(scene, problems);
  for (scene::Surface *surface : scene.surfaces()) {
    instantiateSurface(*surface, shaderVersion(layout), problems);
  }
  passOverUnknown_ = false;
  // Load problems gathered by adopt and makeSurfaceEditor are appended after the instantiation
  // failures and then cleared.
  problems.insert(problems.end(), loadProblems_.begin(), loadProblems_.end());
  loadProblems_.clear();
  for (std::string &passed : loadPassedOver_) {
    // When no warnings list is given, the passed-over notes are dropped.
    if (warnings) {
      warnings->push_back(passed +
                          "; skipped, as the application skips blocks it does not know in a "
                          "binary scene");
    }
  }
  loadPassedOver_.clear();
  return problems;
}

void SceneInstances::instantiateMasters(scene::Scene &scene, std::vector<std::string> &problems) {
  for (scene::ServerSlot &slot : scene.masters()) {
    // Slots of other classes and slots already linked to an instance are skipped, so instantiate
    // can run again and make only what is missing.
    if (slot.className != LWMASTER_HCLASS || slot.instance) continue;
    if (failedBefore(slot)) continue;
    try {
      instantiateMaster(slot);
    } catch (const InstanceError &e) {
      // The key is the slot's address together with its name, so a renamed slot becomes eligible
      // to be tried again.
      failed_.emplace_back(&slot, slot.name);
      problems.push_back(placeOf(slot) + e.what() + suggestServer(slot));
    }
  }
}

bool SceneInstances::failedBefore(const scene::ServerSlot &slot) const {
  return std::find(failed_.begin(), failed_.end(), std::make_pair(&slot, slot.name)) !=
         failed_.end();
}

void SceneInstances::instantiateSurface(scene::Surface &surface, int version,
                                        std::vector<std::string> &problems) {
  // A surface with no saved graph data gets no editor here; surfaceEditor makes one when it is
  // asked for.
  if (!surface.nodes.data.empty()) {
    std::string error = makeSurfaceEditor(surface);
    if (!error.empty()) problems.push_back(error);
  }
  for (scene::ServerSlot &slot : surface.shaders) {
    if (slot.instance) continue;
    if (failedBefore(slot)) continue;
    try {
      instantiateShader(slot, surface, version);
    } catch (const InstanceError &e) {
      failed_.emplace_back(&slot, slot.name);
      problems.push_back(placeOf(slot) + e.what() + onSurface(surface) + suggestServer(slot));
    }
  }
}

std::string SceneInstances::makeSurfaceEditor(scene::Surface &surface) {
  // The editor is recorded as made here only if it did not exist before, so clear destroys only
  // editors this object created.
  const bool hadEditor = nodes::NodeSystem::instance().findEditor(surface.nodes.editor);
  std::string error = createSurfaceEditor(surface, &loadProblems_, passedOverSink());
  if (!hadEditor) editors_.push_back({surface.nodes.editor, surfaceEditorTitle(surface)});
  return error;
}

NodeEditorID SceneInstances::surfaceEditor(scene::Surface &surface) {
  if (!nodes::NodeSystem::instance().findEditor(surface.nodes.editor)) {
    // Asked for before instantiate() reached the surface, a saved graph
    // loads now; whatever it refuses still reaches the user.
    const std::string error = makeSurfaceEditor(surface);
    if (!error.empty()) MessageLog::instance().tell(MessageKind::Error, error.c_str(), nullptr);
  }
  return surface.nodes.editor;
}

ServerInstance &SceneInstances::adopt(scene::ServerSlot &slot,
                                      std::unique_ptr<ServerInstance> made) {
  if (!slot.data.empty()) {
    // Saved data is loaded before the instance is registered. A refusal throws, and the new
    // instance is destroyed along with `made`, leaving the slot unlinked.
    const std::string error = made->load(slot.data, &loadProblems_, passedOverSink());
    if (!error.empty()) throw InstanceError(made->describe() + ": " + error);
  }
  ServerInstance &adopted = *made;
  slot.instance = made->instance();
  // An LWInstance seen before reuses its index, and the assignment below destroys the old owner. A
  // new one gets the next index: with three entries in made_, it maps to 3.
  const auto [at, added] = instances_.try_emplace(slot.instance, made_.size());
  if (added) {
    made_.push_back(std::move(made));
  } else {
    made_[at->second] = std::move(made);
  }
  return adopted;
}

MasterInstance &SceneInstances::instantiateMaster(scene::ServerSlot &slot) {
  // The static_cast holds because adopt returns the very object created on this line.
  return static_cast<MasterInstance &>(adopt(slot, MasterInstance::create(slot.name)));
}

ShaderInstance &SceneInstances::instantiateShader(scene::ServerSlot &slot,
                                                  const scene::Surface &surface, int version) {
  return static_cast<ShaderInstance &>(
      adopt(slot, ShaderInstance::create(slot.name, surface, version)));
}

template <class T>
T *SceneInstances::find(const scene::ServerSlot &slot) const {
  // dynamic_cast gives null when the slot's instance is of the other kind, so master() on a shader
  // slot returns null.
  return dynamic_cast<T *>(find(slot.instance));
}

MasterInstance *SceneInstances::master(const scene::ServerSlot &slot) const {
  return find<MasterInstance>(slot);
}

ShaderInstance *SceneInstances::shader(const scene::ServerSlot &slot) const {
  return find<ShaderInstance>(slot);
}

ServerInstance *SceneInstances::find(LWInstance instance) const {
  const auto found = instances_.find(instance);
  return found == instances_.end() ? nullptr : made_[found->second].get();
}

void SceneInstances::release(scene::ServerSlot &slot) {
  const auto found = instances_.find(slot.instance);
  if (found != instances_.end()) {
    // The entry is nulled rather than erased so that the indices instances_ holds for later
    // entries stay valid; only empty entries at the end are trimmed.
    made_[found->second].reset();
    instances_.erase(found);
    while (!made_.empty() && !made_.back()) made_.pop_back();
  }
  // The slot is unlinked even when its instance was not found here.
  slot.instance = nullptr;
}

std::vector<std::string> SceneInstances::save(scene::Scene &scene) const {
  std::vector<std::string> problems;
  auto saveSlot = [&](scene::ServerSlot &slot, const scene::Surface *surface) {
    // A slot without a live instance keeps its existing data untouched.
    ServerInstance *instance = find(slot.instance);
    if (!instance) return;
    const std::string error = instance->save(slot.data);
    if (error.empty()) return;
    problems.push_back(instance->describe() + (surface ? onSurface(*surface) : "") + ": " + error);
  };
  for (scene::ServerSlot &slot : scene.masters()) saveSlot(slot, nullptr);
  for (scene::Surface *surface : scene.surfaces()) {
    for (scene::ServerSlot &slot : surface->shaders) saveSlot(slot, surface);
    // Each surface's graph is saved after that surface's shaders, and its errors are collected the
    // same way.
    const std::string error = saveSurfaceEditor(*surface);
    if (!error.empty()) problems.push_back(error);
  }
  return problems;
}

void SceneInstances::clear() {
  scene::Scene &current = SceneServices::instance().scene();
  // Slots are unlinked before the instances go, so no slot is left holding the LWInstance of a
  // destroyed instance.
  clearSlots(current, [&](LWInstance instance) { return instances_.count(instance) != 0; });
  // Instances are destroyed newest first, the reverse of the order they were made.
  for (auto instance = made_.rbegin(); instance != made_.rend(); ++instance) instance->reset();
  made_.clear();
  instances_.clear();
  failed_.clear();
  if (editors_.empty()) return;
  nodes::NodeSystem &system = nodes::NodeSystem::instance();
  std::unordered_set<NodeEditorID> made;
  for (const MadeEditor &editor : editors_) made.insert(editor.id);
  for (scene::Surface *surface : current.surfaces()) {
    // Surfaces drop the ids of the editors made here before those editors are destroyed.
    if (made.count(surface->nodes.editor)) surface->nodes.editor = nullptr;
  }
  // An editor someone else destroyed meanwhile (a node system reset) may
  // have left its address to a stranger: only ours, by title, go. Newest
  // first, which the node system finds at once.
  for (auto made = editors_.rbegin(); made != editors_.rend(); ++made) {
    const nodes::NodeEditor *editor = system.findEditor(made->id);
    if (editor && editor->title() == made->title) system.destroyEditor(made->id);
  }
  editors_.clear();
}

std::vector<ServerInstance *> SceneInstances::live() const {
  std::vector<ServerInstance *> all;
  for (const auto &made : made_) {
    // Released entries are null and are left out.
    if (made) all.push_back(made.get());
  }
  return all;
}

}  // namespace host::shading

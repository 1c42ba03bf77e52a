/*
 * Runs a scripted editing session on the host's current scene, one verb and its words at a time.
 * perform hands verbs outside kOwnVerbs to the panel actor. For its own verbs it first runs check
 * over a separate Words, so a bad line throws before anything changes, then parses again and acts.
 * Files it writes (renders, explanations, saved scenes) are kept in PendingFiles, and reload
 * prefers bytes saved there over the disk. The session tracks the open panel, the panel handle of
 * each node whose panel it opened, and a node clipboard, and it resets these when nodes, the
 * master or the scene go away.
 */
#include "host/editing/live_session.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <lwsdk/handler.h>

#include "host/commands.h"
#include "host/editing/item_edits.h"
#include "host/explain/explain.h"
#include "host/explain/report_writer.h"
#include "host/host.h"
#include "host/identity.h"
#include "host/nodes/module_node.h"
#include "host/nodes/native_nodes.h"
#include "host/nodes/node_system.h"
#include "host/panels/server_panel.h"
#include "host/panels/xpanel_service.h"
#include "host/panels/xpanel_text.h"
#include "host/render/frame_renderer.h"
#include "host/render/png.h"
#include "host/render/render_scene.h"
#include "host/render/tile_pool.h"
#include "host/scene/scene_file.h"
#include "host/services/scene_services.h"
#include "host/shading/global_graph.h"
#include "host/shading/master_instance.h"
#include "host/shading/module_hooks.h"
#include "host/shading/scene_instances.h"

namespace host::editing {
namespace {

// The scene model keeps no frame rate; the application's default, as render uses.
constexpr double kFramesPerSecond = 30.0;
// The one server name used by the shader, master and panel verbs, both when attaching and when
// looking a slot up.
constexpr const char *kMaster = "veskTessaline";
// perform and check handle exactly these verbs, and every other verb goes to the panel actor.
constexpr const char *kOwnVerbs[] = {"frame",  "render",   "explain", "add",        "delete",
                                     "rename", "reparent", "clone",   "surface",    "shader",
                                     "master", "node",     "connect", "disconnect", "panel",
                                     "close",  "save",     "reload"};

// The folder of a file to write must be there before anything runs.
void checkFolder(const std::string &path) {
  // A bare file name has an empty folder and passes. The error_code overload keeps a filesystem
  // failure from throwing here.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    throw std::invalid_argument(path + ": there is no folder " + folder.string());
  }
}

// Takes the words in the same order as addItem. Names are checked against the scene only when the
// verb runs.
void checkAdd(Words &words) {
  const std::string kind = words.choice({"object", "null", "light"});
  words.next("the item's name");
  if (kind == "object") {
    const std::string shape = words.choice({"box", "sphere", "plane", "file"});
    if (shape == "file") words.next("an object file of the scene");
  }
  if (words.take("under")) words.next("the parent's name");
}

// Takes the words in the same order as node(), with no lookups.
void checkNode(Words &words) {
  const std::string what = words.choice({"add", "delete", "rename", "duplicate", "copy", "paste"});
  words.graph();
  if (what == "add") {
    words.next("a node type (a server such as veskFilter, or a native type)");
    words.optional();
  } else if (what == "paste") {
    words.optional();
  } else {
    words.next("the node's name");
    if (what == "rename") words.next("the new name");
    if (what == "duplicate") words.optional();
  }
}

}  // namespace

// ---- Pending files ----

void PendingFiles::put(const std::string &path, std::string bytes) {
  // Putting a path again replaces its bytes and keeps its first position in files_.
  for (auto &[each, held] : files_) {
    if (each == path) {
      held = std::move(bytes);
      return;
    }
  }
  files_.emplace_back(path, std::move(bytes));
}

const std::string *PendingFiles::find(const std::string &path) const {
  for (const auto &[each, held] : files_) {
    if (each == path) return &held;
  }
  return nullptr;
}

std::string PendingFiles::names() const {
  std::string text;
  // Names are joined with ", " in the order first put.
  for (const auto &file : files_) text += (text.empty() ? "" : ", ") + file.first;
  return text;
}

// ---- The session ----

LiveSession::LiveSession(Settings settings, std::ostream &out, PanelActor actor)
    : settings_(settings), out_(out), actor_(std::move(actor)) {}

LiveSession::~LiveSession() {
  // Drops the window and the clipboard's copied node before the session goes.
  closePanel();
  clipboard_.clear();
}

const std::vector<std::string> &LiveSession::verbs() {
  static const std::vector<std::string> verbs(std::begin(kOwnVerbs), std::end(kOwnVerbs));
  return verbs;
}

// For example, folder "out" and "a.png" give "out/a.png". An absolute path, or any path when
// folder is empty, is returned unchanged.
std::string LiveSession::resolve(const std::string &path, const std::string &folder) {
  if (folder.empty() || std::filesystem::path(path).is_absolute()) return path;
  return (std::filesystem::path(folder) / path).string();
}

void LiveSession::check(const std::string &verb, const std::string &argument,
                        const std::string &folder) {
  Words words(argument);
  if (verb == "frame") {
    words.integer("a frame number");
  } else if (verb == "render" || verb == "explain") {
    // "-" names no file, so no folder is needed for it.
    if (auto file = words.optional(); file && *file != "-") checkFolder(resolve(*file, folder));
  } else if (verb == "add") {
    checkAdd(words);
  } else if (verb == "delete") {
    words.next("the item's name");
  } else if (verb == "rename") {
    words.next("the item's name");
    words.next("the new name");
  } else if (verb == "reparent") {
    words.next("the item's name");
    if (words.take("under")) words.next("the new parent's name");
  } else if (verb == "clone") {
    words.next("the object's name");
    words.optional();
  } else if (verb == "surface") {
    words.choice({"rename"});
    words.next("the object file");
    words.next("the surface's name");
    words.next("the new name");
  } else if (verb == "shader") {
    words.choice({"attach", "detach", "enable", "disable"});
    words.next("the object file");
    words.next("the surface's name");
  } else if (verb == "master") {
    words.choice({"add", "remove"});
  } else if (verb == "node") {
    checkNode(words);
  } else if (verb == "connect" || verb == "disconnect") {
    words.graph();
    if (verb == "connect") {
      words.next("the node that feeds");
      words.next("its output");
    }
    words.next("the node fed");
    words.next("its input");
  } else if (verb == "panel") {
    if (!words.take("master")) {
      words.graph();
      words.next("the node's name");
    }
  } else if (verb == "save") {
    checkFolder(resolve(words.next("the scene file to write"), folder));
    if (auto encoding = words.optional();
        encoding && *encoding != "text" && *encoding != "binary") {
      throw std::invalid_argument("\"" + *encoding + "\": expected text or binary");
    }
  } else if (std::find(verbs().begin(), verbs().end(), verb) == verbs().end()) {
    throw std::invalid_argument("\"" + verb + "\" is no action of a session");
  }
  // Runs after each branch has taken that verb's words.
  words.end();
}

// Looked up on each call, because reload installs a new scene object. A reference kept across
// reload would name the old one.
scene::Scene &LiveSession::scene() {
  return SceneServices::instance().scene();
}

shading::RecordLayout LiveSession::layout() const {
  return shading::layoutFor(Host::instance().identity());
}

void LiveSession::perform(const std::string &verb, const std::string &argument) {
  if (std::find(verbs().begin(), verbs().end(), verb) == verbs().end()) {
    // panel_ may be null when no panel is open.
    actor_(panel_, verb, argument);
    return;
  }
  // Validation runs first, so a malformed line or a missing output folder throws before any state
  // changes.
  check(verb, argument, settings_.folder);
  Words words(argument);
  if (verb == "frame") {
    // The frame is only stored, and render and explain use it later.
    frame_ = words.integer("a frame number");
  } else if (verb == "render") {
    render(file(words.optional()));
  } else if (verb == "explain") {
    explain(file(words.optional()));
  } else if (verb == "add") {
    addItem(words);
  } else if (verb == "delete") {
    deleteItem(words.next("the item's name"));
  } else if (verb == "rename") {
    const std::string name = words.next("the item's name");
    renameItem(name, words.next("the new name"));
  } else if (verb == "reparent") {
    reparent(words);
  } else if (verb == "clone") {
    const std::string name = words.next("the object's name");
    clone(name, words.optional());
  } else if (verb == "surface") {
    words.choice({"rename"});
    scene::Surface &surface = requireSurface(words);
    scene().renameSurface(surface, words.next("the new name"));
  } else if (verb == "shader") {
    shader(words);
  } else if (verb == "master") {
    words.choice({"add", "remove"}) == "add" ? addMaster() : removeMaster();
  } else if (verb == "node") {
    node(words);
  } else if (verb == "connect" || verb == "disconnect") {
    link(words, verb == "connect");
  } else if (verb == "panel") {
    openPanel(words);
  } else if (verb == "close") {
    closePanel();
  } else if (verb == "save") {
    const std::string path = resolve(words.next("a file"), settings_.folder);
    // Without an encoding word the scene is saved as text.
    save(path, words.optional().value_or("text"));
  } else if (verb == "reload") {
    reload();
  }
}

std::optional<std::string> LiveSession::file(const std::optional<std::string> &given) const {
  // An absent file and "-" are returned as given. Other paths are resolved against the session
  // folder.
  if (!given || *given == "-") return given;
  return resolve(*given, settings_.folder);
}

void LiveSession::link(Words &words, bool connect) {
  nodes::NodeEditor &editor = requireGraph(words.graph());
  if (connect) {
    // The source node and output come first, then the node fed and its input, the same order check
    // expects.
    const std::string from = words.next("a node"), output = words.next("an output");
    const std::string to = words.next("a node"), input = words.next("an input");
    editor.connect(from, output, to, input);
  } else {
    const std::string to = words.next("a node");
    editor.disconnect(to, words.next("an input"));
  }
}

// ---- Items ----

scene::Item &LiveSession::requireItem(const std::string &name) {
  // Scans all items, so a name held by two items is refused even though the first match was
  // already found.
  scene::Item *found = nullptr;
  for (const auto &item : scene().items()) {
    if (item->name != name) continue;
    if (found) throw std::invalid_argument("two items are named \"" + name + "\"");
    found = item.get();
  }
  if (!found) throw std::invalid_argument("the scene has no item \"" + name + "\"");
  return *found;
}

void LiveSession::checkFreeName(const std::string &name) {
  // Names must be non-empty and unique across all items.
  if (name.empty()) throw std::invalid_argument("an item's name cannot be empty");
  for (const auto &item : scene().items()) {
    if (item->name == name) {
      throw std::invalid_argument("an item named \"" + name + "\" exists already");
    }
  }
}

void LiveSession::addItem(Words &words) {
  const std::string kind = words.choice({"object", "null", "light"});
  const std::string name = words.next("the item's name");
  checkFreeName(name);
  std::string shape, file;
  if (kind == "object") {
    shape = words.choice({"box", "sphere", "plane", "file"});
    if (shape == "file") {
      file = words.next("an object file");
      if (!scene().objectFile(file)) {
        throw std::invalid_argument("the scene has loaded no object file \"" + file + "\"");
      }
    }
  }
  // Without "under" the parent is 0.
  const LWItemID parent = words.take("under") ? requireItem(words.next("a parent")).id : 0;
  scene::Item *added = nullptr;
  if (kind == "null") {
    added = &scene().addNull(name, parent);
  } else if (kind == "light") {
    added = &scene().addItem(scene::ItemType::Light, name, parent);
    // A new light is made a point light.
    added->light.type = scene::LightType::Point;
  } else {
    // Primitives get a newly made object file, while "file" uses the scene's loaded one as checked
    // above.
    if (shape != "file") file = newObjectFile(name, shape);
    added = &scene().addObject(name, file, parent);
  }
  out_ << "added " << scene::toString(added->type) << " \"" << name << "\" (id " << added->id
       << ")\n";
}

// An object file of one primitive, named after the object.
std::string LiveSession::newObjectFile(const std::string &name, const std::string &shape) {
  // If "Objects/Cube.lwo" is taken, "Objects/Cube_2.lwo" is tried next, then _3 and so on.
  std::string fileName = "Objects/" + name + ".lwo";
  for (int n = 2; scene().objectFile(fileName); ++n) {
    fileName = "Objects/" + name + "_" + std::to_string(n) + ".lwo";
  }
  scene::ObjectFile &file = scene().addObjectFile(fileName);
  if (shape == "box") file.addShape(scene::BoxShape{});
  if (shape == "sphere") file.addShape(scene::SphereShape{});
  if (shape == "plane") file.addShape(scene::PlaneShape{});
  // Runs after the shape is added, so the shape's surfaces can be added to the file.
  scene().addMissingSurfaces(file);
  return fileName;
}

void LiveSession::deleteItem(const std::string &name) {
  scene::Item &item = requireItem(name);
  // deleteItem runs the notifications and returns the old and new ids of every renumbered item.
  const std::vector<scene::IdChange> changes = editing::deleteItem(scene(), item.id);
  // A large scene renumbers thousands: the first few say what happened.
  constexpr std::size_t kShown = 12;
  out_ << "ids:";
  for (std::size_t i = 0; i < changes.size() && i < kShown; ++i) {
    const auto &[from, to] = changes[i];
    out_ << ' ' << from << " -> "
         << (to == LWITEM_NULL ? std::string("deleted") : std::to_string(to));
  }
  // With 15 changes, the first 12 are printed, followed by "... (3 more)".
  if (changes.size() > kShown) out_ << " ... (" << changes.size() - kShown << " more)";
  out_ << '\n';
}

void LiveSession::renameItem(const std::string &name, const std::string &newName) {
  scene::Item &item = requireItem(name);
  // Renaming to the same name does nothing. checkFreeName would otherwise reject the item's own
  // name.
  if (newName == name) return;
  checkFreeName(newName);
  item.name = newName;
}

void LiveSession::reparent(Words &words) {
  scene::Item &item = requireItem(words.next("the item's name"));
  // LWITEM_NULL here means no parent.
  LWItemID parent = LWITEM_NULL;
  if (words.take("under")) {
    const scene::Item &to = requireItem(words.next("the new parent"));
    if (to.id == item.id) throw std::invalid_argument("an item cannot be its own parent");
    // Walks up from the new parent through parent ids until item() returns null. Meeting the moved
    // item means a cycle: with A above B, moving A under B visits B, then A, and throws.
    for (const scene::Item *at = &to; at; at = scene().item(at->parent)) {
      if (at->id == item.id) {
        throw std::invalid_argument("\"" + to.name + "\" is below \"" + item.name +
                                    "\": an item cannot go under its own child");
      }
    }
    parent = to.id;
  }
  scene().setParent(item.id, parent);
}

void LiveSession::clone(const std::string &name, const std::optional<std::string> &given) {
  scene::Item &original = requireItem(name);
  if (original.type != scene::ItemType::Object || original.objectFile.empty()) {
    throw std::invalid_argument("\"" + name + "\" is no object loaded from a file");
  }
  std::string cloneName = given.value_or("");
  // Tries "Box (2)", then "Box (3)", and so on until no item has the name.
  for (int n = 2; cloneName.empty(); ++n) {
    const std::string candidate = name + " (" + std::to_string(n) + ")";
    bool taken = false;
    for (const auto &item : scene().items()) taken = taken || item->name == candidate;
    if (!taken) cloneName = candidate;
  }
  // A given name may clash. A generated one is already free, and the check passes.
  checkFreeName(cloneName);
  const scene::Item copy = original;  // addObject may move the items
  scene::Item &added = scene().addObject(cloneName, copy.objectFile, copy.parent);
  added.comments = copy.comments;
  added.transform = copy.transform;
  out_ << "added Object \"" << cloneName << "\" (id " << added.id << ")\n";
}

// ---- Surfaces, shaders, masters ----

scene::Surface &LiveSession::requireSurface(Words &words) {
  const std::string file = words.next("the object file");
  return requireSurface(file, words.next("the surface's name"));
}

scene::Surface &LiveSession::requireSurface(const std::string &fileName, const std::string &name) {
  const scene::ObjectFile *file = scene().objectFile(fileName);
  if (!file) throw std::invalid_argument("the scene has no object file \"" + fileName + "\"");
  scene::Surface *surface = file->findSurface(name);
  if (!surface) {
    throw std::invalid_argument("object file \"" + fileName + "\" has no surface \"" + name + "\"");
  }
  return *surface;
}

// Through the command lines the application runs for the Surface Editor's
// shader list, so the host makes the instance as it does for the module.
void LiveSession::command(const std::string &line) {
  // Any nonzero result from the command line becomes an exception carrying that result.
  const int result = Host::instance().commands().run(line.c_str());
  if (result != 0) {
    throw std::invalid_argument("the host refused \"" + line + "\" (result " +
                                std::to_string(result) + ")");
  }
}

void LiveSession::shader(Words &words) {
  const std::string what = words.choice({"attach", "detach", "enable", "disable"});
  scene::Surface &surface = requireSurface(words);
  const auto attached =
      std::find_if(surface.shaders.begin(), surface.shaders.end(),
                   [](const scene::ServerSlot &slot) { return slot.name == kMaster; });
  // Detaching, enabling and disabling all need an attached shader, and only attach may find none.
  if (what != "attach" && attached == surface.shaders.end()) {
    throw std::invalid_argument("surface \"" + surface.name + "\" has no " + kMaster + " shader");
  }
  if (what == "enable" || what == "disable") {
    // Enabling only flips the slot's flag in the scene, and no command line is run.
    attached->enabled = what == "enable";
    return;
  }
  // The first command picks the surface that the second command then adds the shader to or removes
  // it from.
  command("Surf_SetSurf \"" + surface.name + "\" \"" + surface.objectFile + "\"");
  command(std::string(what == "attach" ? "Surf_AddShader " : "Surf_RemShader ") + kMaster);
}

std::vector<scene::ServerSlot>::iterator LiveSession::findMaster() {
  auto &masters = scene().masters();
  return std::find_if(masters.begin(), masters.end(), [](const scene::ServerSlot &slot) {
    // A slot matches only with both the master class and the server name.
    return slot.className == LWMASTER_HCLASS && slot.name == kMaster;
  });
}

void LiveSession::addMaster() {
  // Only one such master may exist at a time.
  if (findMaster() != scene().masters().end()) {
    throw std::invalid_argument(std::string("the scene has a ") + kMaster + " master already");
  }
  command(std::string("ApplyServer " LWMASTER_HCLASS " ") + kMaster);
}

void LiveSession::removeMaster() {
  const auto found = findMaster();
  if (found == scene().masters().end()) {
    throw std::invalid_argument(std::string("the scene has no ") + kMaster + " master");
  }
  // The master's own panel window is closed before the master goes.
  if (panelIsMaster_) closePanel();
  // The master takes the global graph with it: its nodes' panels go first,
  // while the nodes are there for the panels' last callbacks.
  if (nodes::NodeEditor *global = shading::globalGraph(scene())) {
    for (const nodes::Node *node : global->nodes()) forgetNodePanel(*node);
  }
  // The instance is released while found still points at its slot, and then the slot is erased.
  shading::SceneInstances::instance().release(*found);
  scene().masters().erase(found);
}

// ---- Graphs and nodes ----

nodes::NodeEditor &LiveSession::requireGraph(const GraphRef &graph) {
  if (graph.global) {
    // The artist opens it from the master's panel: without a master there
    // is no way to it, though the module may keep the editor.
    nodes::NodeEditor *global = shading::masterGraph(scene());
    if (!global) {
      throw std::invalid_argument("there is no global graph (the scene has no " +
                                  std::string(kMaster) + " master)");
    }
    return *global;
  }
  scene::Surface &surface = requireSurface(graph.objectFile, graph.surface);
  // Goes from the surface to its editor id, and then to the editor. A surface with no live editor
  // is refused.
  NodeEditorID id = shading::SceneInstances::instance().surfaceEditor(surface);
  nodes::NodeEditor *editor = nodes::NodeSystem::instance().findEditor(id);
  if (!editor) throw std::invalid_argument("surface \"" + surface.name + "\" has no node editor");
  return *editor;
}

const nodes::Node &LiveSession::requireNode(nodes::NodeEditor &editor, const std::string &name) {
  const nodes::Node *found = editor.node(name);
  // The editor's root node is not addressable by name here.
  if (!found || found == &editor.root()) {
    throw std::invalid_argument(editor.describe() + " has no node \"" + name + "\"");
  }
  return *found;
}

void LiveSession::node(Words &words) {
  const std::string what = words.choice({"add", "delete", "rename", "duplicate", "copy", "paste"});
  nodes::NodeEditor &editor = requireGraph(words.graph());
  if (what == "add") {
    const std::string type = words.next("a node type");
    const std::string name = words.optional().value_or("");
    // A name of a native type makes a native node, and any other type is taken as a module server
    // name.
    const nodes::Node &added =
        nodes::findNativeType(type)
            ? static_cast<nodes::Node &>(editor.addNativeNode({type, {}}, name))
            : editor.addModuleNode(type, name);
    out_ << "added node \"" << added.name() << "\"\n";
  } else if (what == "paste") {
    // The clipboard is emptied by reload and by the destructor, so a paste after reload fails
    // here.
    if (clipboard_.empty()) throw std::invalid_argument("nothing was copied to paste");
    const nodes::Node &pasted = clipboard_.paste(editor, words.optional().value_or(""));
    out_ << "pasted node \"" << pasted.name() << "\"\n";
  } else {
    const nodes::Node &source = requireNode(editor, words.next("a node"));
    if (what == "delete") {
      // The node's panel is taken down while the node still exists, as removeMaster does for the
      // global graph.
      forgetNodePanel(source);
      editor.removeNode(source.name());
    } else if (what == "rename") {
      editor.renameNode(source.name(), words.next("the new name"));
    } else if (what == "duplicate") {
      const nodes::Node &copy = editor.addCopyOf(source, words.optional().value_or(""));
      out_ << "added node \"" << copy.name() << "\"\n";
    } else {
      clipboard_.copy(source);
    }
  }
}

// ---- Panels ----

void LiveSession::openPanel(Words &words) {
  // Any earlier window is closed first, so if the open below throws, no panel is left open.
  closePanel();
  if (words.take("master")) {
    const auto found = findMaster();
    if (found == scene().masters().end()) {
      throw std::invalid_argument(std::string("the scene has no ") + kMaster + " master");
    }
    shading::MasterInstance *master = shading::SceneInstances::instance().master(*found);
    if (!master) throw std::invalid_argument(std::string("the master ") + kMaster + " is not live");
    const LWXPanelID id = master->openInterface();
    // An id of 0, or one the panel service does not know, leaves panel_ null and throws below.
    panel_ = id ? panels::XPanelService::instance().find(id) : nullptr;
    if (!panel_) throw std::invalid_argument(std::string(kMaster) + " gave no panel");
    panelIsMaster_ = true;
  } else {
    nodes::NodeEditor &editor = requireGraph(words.graph());
    const nodes::Node &node = requireNode(editor, words.next("a node"));
    if (node.kind() != nodes::Node::Kind::Module) {
      throw std::invalid_argument("\"" + node.name() + "\" is a native node, with no panel");
    }
    const auto &moduleNode = static_cast<const nodes::ModuleNode &>(node);
    panel_ = &panels::openInterfacePanel(moduleNode.module(), LWNODE_HCLASS, moduleNode.typeName(),
                                         moduleNode.instance());
    panelNode_ = &node;
    // The handle is kept so that forgetNodePanel can destroy the panel when its node goes.
    nodePanels_[&node] = panel_->handle();
  }
  panels::printXPanel(out_, *panel_);
}

// The window goes; the panel stays with its node (the module hands the
// same one back when it is opened again), as the application keeps it.
void LiveSession::closePanel() {
  panel_ = nullptr;
  panelNode_ = nullptr;
  panelIsMaster_ = false;
}

// The host owns a node's panel and takes it down with the node.
void LiveSession::forgetNodePanel(const nodes::Node &node) {
  // The window is dropped only if it shows this node. The node's stored panel is destroyed only if
  // the service still has it undestroyed.
  if (panelNode_ == &node) closePanel();
  const auto found = nodePanels_.find(&node);
  if (found == nodePanels_.end()) return;
  panels::XPanel *panel = panels::XPanelService::instance().find(found->second);
  if (panel && !panel->destroyed()) panels::XPanelService::instance().destroy(found->second);
  nodePanels_.erase(found);
}

// ---- Frames ----

void LiveSession::render(const std::optional<std::string> &file) {
  // Builds a fresh render scene on each call and renders only the current frame, with a pool of
  // settings_.threads threads.
  const render::RenderScene renderScene = render::buildRenderScene(scene());
  render::TilePool pool(settings_.threads);
  render::FrameSettings settings;
  settings.width = settings_.width;
  settings.height = settings_.height;
  const render::FrameRenderer renderer(renderScene, pool, settings);
  shading::ModuleHooks hooks(scene(), renderScene, layout());
  renderer.renderSequence({frame_}, kFramesPerSecond, hooks, [&](int, const render::Image &image) {
    // Without a file the frame is still rendered, so the module hooks run, but no image is kept.
    if (!file) return;
    const std::vector<unsigned char> png = render::encodePng(image);
    files_.put(*file, std::string(png.begin(), png.end()));
  });
  out_ << "frame " << frame_ << (file ? " rendered to " + *file : std::string(" evaluated"))
       << '\n';
}

void LiveSession::explain(const std::optional<std::string> &file) {
  // The report text is stored as a pending file, or printed when no file or "-" is given.
  const explain::Report report = explain::explainScene(scene(), layout(), frame_, kFramesPerSecond);
  std::ostringstream text;
  explain::writeText(report, text);
  if (file && *file != "-") {
    files_.put(*file, text.str());
    out_ << "explained frame " << frame_ << " to " << *file << '\n';
  } else {
    out_ << text.str();
  }
}

// ---- Scene files ----

void LiveSession::save(const std::string &path, const std::string &encoding) {
  // The first problem any instance reports on saving aborts the save before the scene is written.
  for (const std::string &problem : shading::SceneInstances::instance().save(scene())) {
    throw std::invalid_argument("saving failed: " + problem);
  }
  // Relative file paths are rebased from the scene's current folder to the target's folder. Saving
  // "a/s.lws" as "b/s.lws" rebases from "a" to "b".
  const std::string from = std::filesystem::path(scene().path()).parent_path().string();
  const std::string to = std::filesystem::path(path).parent_path().string();
  scene::rebaseFilePaths(scene(), from, to);
  files_.put(path, scene::writeScene(scene(), encoding == "binary" ? blocks::Encoding::Binary
                                                                   : blocks::Encoding::Text));
  // The scene takes the new path, so a later reload finds these bytes in files_.
  scene().setPath(path);
  out_ << "saved the scene as " << path << '\n';
}

// As the application loads the scene's file again: what was saved last.
void LiveSession::reload() {
  closePanel();
  nodePanels_.clear();  // the graphs go with their nodes' panels
  // A node copied from the scene that goes would name that scene's items by
  // ids the loaded one gives to others.
  clipboard_.clear();
  const std::string path = scene().path();
  // Live instances are cleared before the old scene is replaced.
  shading::SceneInstances::instance().clear();
  // Bytes saved in this session take precedence, and only a path never saved here is loaded from
  // disk.
  if (const std::string *saved = files_.find(path)) {
    scene::SceneReadOptions options;
    options.baseFolder = std::filesystem::path(path).parent_path().string();
    std::unique_ptr<scene::Scene> loaded = scene::readScene(*saved, path, options);
    loaded->setPath(path);
    SceneServices::instance().setScene(std::move(loaded));
  } else {
    SceneServices::instance().loadScene(path);
  }
  std::vector<std::string> skipped;
  // Instances are made again for the new scene. Skipped ones only produce warnings, and the first
  // problem aborts the reload.
  const auto problems =
      shading::SceneInstances::instance().instantiate(scene(), layout(), &skipped);
  if (!problems.empty()) throw std::invalid_argument("reloading: " + problems.front());
  for (const std::string &warning : skipped) out_ << "warning: " << warning << '\n';
  out_ << "reloaded " << path << '\n';
}

}  // namespace host::editing

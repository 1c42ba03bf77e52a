/*
 * Implements the scene commands a module can issue through the command interpreter: showing a
 * status line, selecting a surface, adding and removing shaders on it, applying a master and
 * opening a master's panel. Each handler splits its argument text with splitArguments and returns
 * 0 or one of the k* result codes; failures are also recorded in errors_. The selected surface,
 * the status lines, the opened panels and the errors are shared state guarded by mutex_.
 * Surf_AddShader and Surf_RemShader act on the surface that Surf_SetSurf selected last, which is
 * kept as a handle and looked up in the current scene on each use.
 */
#include "host/shading/scene_commands.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "host/identity.h"
#include "host/services/scene_services.h"
#include "host/shading/record_layout.h"
#include "host/shading/scene_instances.h"

namespace host::shading {
namespace {

struct Argument {
  std::string text;
  bool quoted = false;
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits arguments: bare words, or texts in double quotes that hold no
// quote and end at a blank or the line's end. Null for anything else.
std::optional<std::vector<Argument>> splitArguments(std::string_view args) {
  std::vector<Argument> out;
  std::size_t at = 0;
  while (at < args.size()) {
    if (isBlank(args[at])) {
      ++at;
      continue;
    }
    Argument argument;
    if (args[at] == '"') {
      const std::size_t close = args.find('"', at + 1);
      if (close == std::string_view::npos) return std::nullopt;
      // A closing quote must be followed by a blank or the line's end, so "a"b is refused instead
      // of being read as two arguments.
      if (close + 1 < args.size() && !isBlank(args[close + 1])) return std::nullopt;
      // The quotes are dropped and the text inside is kept as it is, blanks included: "my surface"
      // gives my surface, marked as quoted.
      argument = {std::string(args.substr(at + 1, close - at - 1)), true};
      at = close + 1;
    } else {
      std::size_t end = at;
      while (end < args.size() && !isBlank(args[end])) {
        // A quote inside a bare word makes the whole line invalid, not just that word.
        if (args[end] == '"') return std::nullopt;
        ++end;
      }
      argument.text = std::string(args.substr(at, end - at));
      at = end;
    }
    out.push_back(std::move(argument));
  }
  // An empty or all-blank line gives an empty list, not null.
  return out;
}

// Object file names as the module writes them ("\" between folders) match
// the scene's whichever separator it uses.
bool samePath(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only '/' and '\' count as equal to each other; every other character must match exactly,
    // case included, which is why the lengths are checked first.
    const bool separators = (a[i] == '/' || a[i] == '\\') && (b[i] == '/' || b[i] == '\\');
    if (a[i] != b[i] && !separators) return false;
  }
  return true;
}

scene::Scene &currentScene() {
  return SceneServices::instance().scene();
}

std::string quoted(const std::string &text) {
  return "\"" + text + "\"";
}

// A decimal index from 1; none for anything else.
std::optional<int> parseIndex(const std::string &text) {
  int value = 0;
  // from_chars takes no leading blank or '+', the end check refuses trailing text as in "2x", and
  // the lower bound refuses "0" and negatives.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

// The scene's server of `className` named by `which` (an index or a name).
scene::ServerSlot *findServer(scene::Scene &scene, const std::string &className,
                              const std::string &which) {
  // A text that parses as an index is used only as an index, never as a name, so a server
  // literally named "2" cannot be picked by name.
  const std::optional<int> index = parseIndex(which);
  int seen = 0;
  // Only masters() is searched, whatever the class. The index counts just the slots of className,
  // so "2" picks the second slot of that class and skips slots of other classes.
  for (scene::ServerSlot &slot : scene.masters()) {
    if (slot.className != className) continue;
    ++seen;
    if (index ? seen == *index : slot.name == which) return &slot;
  }
  return nullptr;
}

}  // namespace

SceneCommands &SceneCommands::instance() {
  // The object is made on first use and never deleted, so it stays valid even during static
  // destruction.
  static SceneCommands *commands = new SceneCommands();
  return *commands;
}

void SceneCommands::define(CommandInterpreter &interpreter) {
  SceneCommands &self = instance();
  // Each handler captures the singleton by reference and forwards the raw argument text to the
  // matching method.
  interpreter.define("StatusMsg", [&self](std::string_view args) { return self.statusMsg(args); });
  interpreter.define("Surf_SetSurf",
                     [&self](std::string_view args) { return self.setSurface(args); });
  interpreter.define("Surf_AddShader",
                     [&self](std::string_view args) { return self.addShader(args); });
  interpreter.define("Surf_RemShader",
                     [&self](std::string_view args) { return self.removeShader(args); });
  interpreter.define("ApplyServer",
                     [&self](std::string_view args) { return self.applyServer(args); });
  interpreter.define("EditServer",
                     [&self](std::string_view args) { return self.editServer(args); });
}

void SceneCommands::note(std::vector<std::string> &log, std::string text) {
  // Every log append goes through the mutex, the same lock that the readers and reset() take.
  std::lock_guard lock(mutex_);
  log.push_back(std::move(text));
}

int SceneCommands::fail(const char *command, int result, const std::string &why) {
  note(errors_, std::string(command) + ": " + why);
  return result;
}

int SceneCommands::statusMsg(std::string_view args) {
  note(status_, std::string(args));
  return 0;
}

int SceneCommands::setSurface(std::string_view args) {
  const auto parsed = splitArguments(args);
  // Both arguments must have been written in quotes, so Surf_SetSurf Wood "a.lwo" is refused.
  if (!parsed || parsed->size() != 2 || !(*parsed)[0].quoted || !(*parsed)[1].quoted) {
    return fail("Surf_SetSurf", kBadArguments,
                "expected \"surface\" \"object file\", found " + std::string(args));
  }
  const std::string &name = (*parsed)[0].text, &object = (*parsed)[1].text;
  for (scene::Surface *surface : currentScene().surfaces()) {
    // The first surface that matches both the name and the object file wins; a surface of the same
    // name in another object file is passed over.
    if (surface->name != name || !samePath(surface->objectFile, object)) continue;
    std::lock_guard lock(mutex_);
    // Only the handle is kept; selectedSurface looks it up in the current scene each time it is
    // used.
    selected_ = surface->handle;
    return 0;
  }
  return fail("Surf_SetSurf", kNotFound,
              "no surface " + quoted(name) + " in object file " + quoted(object));
}

scene::Surface *SceneCommands::selectedSurface() const {
  std::lock_guard lock(mutex_);
  // A handle of 0 means no surface is selected, and reset() sets it back to 0.
  return selected_ ? currentScene().surface(selected_) : nullptr;
}

int SceneCommands::addShader(std::string_view args) {
  const auto parsed = splitArguments(args);
  if (!parsed || parsed->size() != 1) {
    return fail("Surf_AddShader", kBadArguments, "expected a server name");
  }
  scene::Surface *surface = selectedSurface();
  if (!surface) return fail("Surf_AddShader", kNoSurface, "no surface selected");
  scene::ServerSlot slot;
  slot.className = LWSHADER_HCLASS;
  slot.name = (*parsed)[0].text;
  try {
    const int version = shaderVersion(layoutFor(HostIdentity::instance()));
    // The shader is made before its slot joins the surface, so a refused shader leaves the
    // surface's shader list unchanged.
    SceneInstances::instance().instantiateShader(slot, *surface, version);
  } catch (const InstanceError &e) {
    return fail("Surf_AddShader", kRefused, e.what());
  }
  surface->shaders.push_back(std::move(slot));
  return 0;
}

int SceneCommands::removeShader(std::string_view args) {
  const auto parsed = splitArguments(args);
  if (!parsed || parsed->size() != 1) {
    return fail("Surf_RemShader", kBadArguments, "expected a server name");
  }
  scene::Surface *surface = selectedSurface();
  if (!surface) return fail("Surf_RemShader", kNoSurface, "no surface selected");
  auto &shaders = surface->shaders;
  auto found = std::find_if(shaders.begin(), shaders.end(), [&](const scene::ServerSlot &slot) {
    return slot.name == (*parsed)[0].text;
  });
  // Removing a shader the surface does not have still succeeds and returns 0.
  if (found == shaders.end()) return 0;
  // Only the first slot with that name is released and erased; any later slots with the same name
  // stay.
  SceneInstances::instance().release(*found);
  shaders.erase(found);
  return 0;
}

int SceneCommands::applyServer(std::string_view args) {
  const auto parsed = splitArguments(args);
  if (!parsed || parsed->size() != 2) {
    return fail("ApplyServer", kBadArguments, "expected a class and a server name");
  }
  scene::ServerSlot slot;
  slot.className = (*parsed)[0].text;
  slot.name = (*parsed)[1].text;
  // Any class other than a master is refused before an instance is made.
  if (slot.className != LWMASTER_HCLASS) {
    return fail("ApplyServer", kRefused,
                "this host applies " LWMASTER_HCLASS " servers only, not " + slot.className);
  }
  try {
    SceneInstances::instance().instantiateMaster(slot);
  } catch (const InstanceError &e) {
    return fail("ApplyServer", kRefused, e.what());
  }
  // The slot joins the scene's masters only after its instance was made successfully.
  currentScene().masters().push_back(std::move(slot));
  return 0;
}

int SceneCommands::editServer(std::string_view args) {
  const auto parsed = splitArguments(args);
  if (!parsed || parsed->size() != 2) {
    return fail("EditServer", kBadArguments, "expected a class and a server index or name");
  }
  const std::string &className = (*parsed)[0].text, &which = (*parsed)[1].text;
  scene::ServerSlot *slot = findServer(currentScene(), className, which);
  if (!slot) return fail("EditServer", kNotFound, "the scene has no " + className + " " + which);
  // findServer accepts any class name, so a non-master slot it finds is refused here.
  if (slot->className != LWMASTER_HCLASS) {
    return fail("EditServer", kRefused, "this host opens panels of masters only");
  }
  SceneInstances &instances = SceneInstances::instance();
  try {
    MasterInstance *master = instances.master(*slot);
    // A master slot with no live instance gets one made now, so that its panel can open.
    if (!master) master = &instances.instantiateMaster(*slot);
    master->openInterface();
  } catch (const InstanceError &e) {
    return fail("EditServer", kRefused, e.what());
  }
  // A panel is recorded only once openInterface has returned without throwing.
  note(panels_, className + " " + slot->name);
  return 0;
}

std::vector<std::string> SceneCommands::statusLines() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::vector<std::string> SceneCommands::openedPanels() const {
  std::lock_guard lock(mutex_);
  return panels_;
}

std::vector<std::string> SceneCommands::errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

// Clears only this object's state; the scene and its instances are left untouched.
void SceneCommands::reset() {
  std::lock_guard lock(mutex_);
  selected_ = 0;
  status_.clear();
  panels_.clear();
  errors_.clear();
}

}  // namespace host::shading

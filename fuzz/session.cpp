// libFuzzer target: live sessions, an artist's edits between previews as the
// headless host plays them on the module (host::editing::LiveSession). An
// input is a session script, one action a line (docs/sessions.md): items
// added, deleted, renamed, reparented and cloned, surfaces renamed, shaders
// and the master, nodes added, copied, pasted and linked, panels of the
// scene's nodes and the master set and clicked, frames rendered and
// explained, the scene saved and reloaded; "dialog STEPS" answers the next
// list dialog (see queueDialog). A first line "scene NAME" chooses one of
// the small scenes below, or "selective", the example scene the documented
// scripts play on (default: "tiny"). A line that fails is
// passed over, as an artist goes on after the application refuses an edit;
// at most kMaxLines lines run.
//
// Beyond crashes, sanitizer reports and leaks:
// - after each line, every item reference in the module's saved data (its
//   data written back as the application does on every save) names a live
//   item by its number and name, or is shown as missing ("(none)", number
//   0): a reference that keeps a number no live item has would name
//   whatever item a later load gives that number;
// - after a reload, the module saves what the file it reloaded held, up to
//   the items' numbers: nothing resolves to another item by loading;
// - after a save or a reload, and at the end, the scene saved and read
//   again saves the same text;
// - at the end, where it is cheap to compare, explain's verdicts agree with
//   a render's masks: a Filter node with nothing linked to it and a kind
//   that looks at items and surfaces only (every kind but the weight map)
//   decides alike on every pixel of a surface, so the mask shows on each
//   pixel of it what explain says of its probe.
// A failed check prints "session: ..." and aborts.
//
// The target writes no file: the session keeps what it would write in
// memory, preset files go to a folder that cannot be made, and every
// dialog, form, question and file request is cancelled.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <host/blocks/encoding.h>
#include <host/editing/live_session.h>
#include <host/explain/explain.h>
#include <host/host.h>
#include <host/identity.h>
#include <host/messages.h>
#include <host/nodes/editor.h>
#include <host/nodes/graph_error.h>
#include <host/nodes/node.h>
#include <host/nodes/node_system.h>
#include <host/panels/classic_service.h>
#include <host/panels/scripted_user.h>
#include <host/panels/server_panel.h>
#include <host/panels/typed_values.h>
#include <host/panels/xpanel_service.h>
#include <host/render/frame_renderer.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/scene/scene_error.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/global_graph.h>
#include <host/shading/node_pictures.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>
#include <lwsdk/interface.h>
#include <lwsdk/module.h>
#include <lwsdk/panel.h>

#include "session_scenes.h"

extern "C" ModuleDescriptor _mod_descrip;

namespace {

using namespace host;

// Enough for a session that builds, breaks and saves a scene a few times;
// more lines only make an input slower, not reach more.
constexpr int kMaxLines = 64;
constexpr std::size_t kMaxLineLength = 200;

// Item lists (picked objects, picked lights) of every kind of filter, a
// light group, logic and a comment node in the global graph; nulls under
// each other; a surface with its own graph; shaders on every surface.
// Low spheres, so that renders stay cheap.
constexpr std::string_view kTiny = R"scene(SceneVersion 1
Server "MasterHandler" "veskTessaline" {
  Data {
    Enabled u8:1
    Nodes {
      Node "Picked" {
        Server "veskFilter"
        Data {
          FilterType 8
          Filter {
            IncludeChildren u8:1
            Items {
              Item "Ball"
              ItemType 0
            }
            Items {
              Item "Crate"
              ItemType 0
            }
          }
        }
      }
      Node "Named" {
        Server "veskFilter"
        Data {
          FilterType 2
          Filter {
            FilterString "Rig"
            IncludeChildren u8:1
          }
        }
      }
      Node "Both" {
        Server "veskBoolLogic"
        Data {
          Operation 0
        }
      }
      Node "Tint" {
        Server "veskGetColourComment"
        Data {
          Setting {
            CommentName "tint"
          }
        }
      }
      Node "Own" {
        Server "veskExposeSurface"
      }
      Node "Mix" {
        Native "Mixer"
      }
      Node "Key only" {
        Server "veskLightGroup"
        Data {
          FilterType 1
          Filter {
            Items {
              Item "Key"
              ItemType 1
            }
          }
        }
      }
      Node "Diffuse" {
        Native "DiffuseShading"
      }
      Link "Picked" "Logic" "Both" "A"
      Link "Named" "Logic" "Both" "B"
      Link "Own" "Colour" "Mix" "A"
      Link "Tint" "Colour" "Mix" "B"
      Link "Both" "Out" "Mix" "Blend"
      Link "Mix" "Out" "Surface" "Colour"
      Link "Mix" "Out" "Diffuse" "Colour"
      Link "Diffuse" "Colour" "Key only" "Colour"
      Link "Key only" "Colour" "Surface" "Diffuse Shading"
    }
  }
}
ObjectFile "Objects/Ball.lwo" {
  Sphere {
    Radius 0.5
    Segments 6 3
    Surface "Rubber"
  }
  Surface "Rubber" {
    Color 0.8 0.2 0.1
    Nodes {
      Enabled 1
      Data {
        Node "Tint" {
          Server "veskGetColourComment"
          Data {
            Setting {
              CommentName "tint"
            }
          }
        }
        Link "Tint" "Colour" "Surface" "Colour"
      }
    }
    Shader "veskTessaline"
  }
}
ObjectFile "Objects/Crate.lwo" {
  Box {
    Size 0.6 0.6 0.6
    Surface "Wood"
  }
  Surface "Wood" {
    Color 0.5 0.4 0.2
    Shader "veskTessaline"
  }
}
Null "Top" {
  Comment "*c:tint=0.3,0.5,1;"
  Null "Rig" {
    Object "Ball" {
      File "Objects/Ball.lwo"
    }
    Light "Fill" {
      Type "Distant"
      Intensity 0.5
    }
  }
}
Object "Crate" {
  File "Objects/Crate.lwo"
  Position 1.0 0.0 0.0
}
Light "Key" {
  Type "Point"
  Position -2.0 3.0 -2.0
}
Camera "Camera" {
  Position 0.0 1.0 -4.0
}
)scene";

// The light-side nodes: the global light group and a light group by name,
// two cameras (one may go), no shader on the floor.
constexpr std::string_view kLights = R"scene(SceneVersion 1
Server "MasterHandler" "veskTessaline" {
  Data {
    Enabled u8:1
    Nodes {
      Node "Everyone" {
        Server "veskGlobalLightGroup"
      }
      Node "Rim lights" {
        Server "veskLightGroup"
        Data {
          FilterType 2
          Filter {
            FilterString "Rim*"
          }
        }
      }
      Node "Listed" {
        Server "veskLightGroup"
        Data {
          FilterType 1
          Filter {
            Items {
              Item "Rim_1"
              ItemType 1
            }
            Items {
              Item "Key"
              ItemType 1
            }
          }
        }
      }
      Node "Diffuse" {
        Native "DiffuseShading"
      }
      Link "Diffuse" "Colour" "Listed" "Colour"
      Link "Listed" "Colour" "Surface" "Diffuse Shading"
    }
  }
}
ObjectFile "Objects/Floor.lwo" {
  Plane {
    Size 4.0 4.0
    Surface "Floor"
  }
  Surface "Floor" {
    Shader "veskTessaline"
  }
}
ObjectFile "Objects/Post.lwo" {
  Box {
    Size 0.2 1.0 0.2
    Surface "Post"
  }
}
Object "Floor" {
  File "Objects/Floor.lwo"
}
Null "Posts" {
  Object "Post_1" {
    File "Objects/Post.lwo"
  }
  Object "Post_2" {
    File "Objects/Post.lwo"
    Position 1.0 0.0 0.0
  }
}
Light "Key" {
  Type "Distant"
}
Light "Rim_1" {
  Type "Point"
  Position 2.0 2.0 2.0
}
Light "Rim_2" {
  Type "Point"
  Position -2.0 2.0 2.0
}
Camera "Camera" {
  Position 0.0 2.0 -5.0
}
Camera "Top view" {
  Position 0.0 6.0 0.0
  Rotation 0.0 90.0 0.0
}
)scene";

// No master: one object and a camera, for sessions that build from nothing.
constexpr std::string_view kBare = R"scene(SceneVersion 1
ObjectFile "Objects/Box.lwo" {
  Box {
    Surface "Box"
  }
}
Object "Box" {
  File "Objects/Box.lwo"
}
Light "Light" {
  Type "Distant"
}
Camera "Camera" {
  Position 0.0 0.0 -3.0
}
)scene";

struct BuiltIn {
  std::string_view name, text;
};
constexpr BuiltIn kScenes[] = {
    {"tiny", kTiny}, {"lights", kLights}, {"bare", kBare}, {"selective", kSelectiveScene}};

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "session: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string trim(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t' || text[first] == '\r')) {
    ++first;
  }
  while (last > first &&
         (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r')) {
    --last;
  }
  return std::string(text.substr(first, last - first));
}

// ---- The scripted user's panel verbs ----

std::uint32_t controlId(const std::string &text) {
  char *end = nullptr;
  const unsigned long long id = std::strtoull(text.c_str(), &end, 0);
  if (text.empty() || end != text.c_str() + text.size() || id == 0 || id > 0xFFFFFFFFull) {
    throw std::invalid_argument("\"" + text + "\" is not a control id");
  }
  return static_cast<std::uint32_t>(id);
}

std::pair<std::uint32_t, std::string> assignment(const std::string &text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) throw std::invalid_argument("expected ID=VALUE");
  return {controlId(trim(text.substr(0, equals))), text.substr(equals + 1)};
}

int alertLevel(const std::string &text) {
  if (text == "beginner" || text == "0") return LWALERT_BEGINNER;
  if (text == "intermediate" || text == "1") return LWALERT_INTERMEDIATE;
  if (text == "expert" || text == "2") return LWALERT_EXPERT;
  throw std::invalid_argument("expected beginner, intermediate or expert");
}

void actOnPanel(panels::XPanel *panel, const std::string &verb, const std::string &argument) {
  if (verb == "alert") {
    SceneServices::instance().interface().setAlertLevel(alertLevel(argument));
    return;
  }
  if (verb != "set" && verb != "click" && verb != "pick") {
    throw std::invalid_argument("\"" + verb + "\" is no action");
  }
  if (!panel) throw std::invalid_argument("no panel is open");
  if (verb == "click") {
    panel->click(controlId(argument));
    return;
  }
  const auto [id, text] = assignment(argument);
  if (verb == "set") {
    panel->setValue(id, panels::parseTypedValue(*panel, id, text));
  } else {
    char *end = nullptr;
    const long index = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end != text.c_str() + text.size()) {
      throw std::invalid_argument("\"" + text + "\" is not an entry");
    }
    panel->pickCommand(id, static_cast<int>(index));
  }
}

// "dialog STEP; STEP; ...": answers the next list dialog that opens, with
// the steps [ctrl|shift] row N, press LABEL, ok and cancel (rows of the
// dialog's first list). What a dialog opened for, a list of items to pick,
// is how the module's item lists change.
void queueDialog(const std::string &text) {
  panels::UserScript script;
  std::istringstream steps(text);
  for (std::string step; std::getline(steps, step, ';');) {
    std::istringstream words(step);
    std::string word;
    words >> word;
    int qualifiers = 0;
    if (word == "ctrl" || word == "shift") {
      qualifiers = word == "ctrl" ? LWPANQUAL_CTRL : LWPANQUAL_SHIFT;
      words >> word;
    }
    if (word == "row") {
      int row = -1;
      if (!(words >> row) || row < 0) throw std::invalid_argument("expected row N");
      script.click(panels::ControlRef::nth(panels::ControlType::ListBox, 0), row, qualifiers);
    } else if (word == "press") {
      std::string label;
      std::getline(words >> std::ws, label);
      script.press(trim(label));
    } else if (word == "ok") {
      script.ok();
    } else if (word == "cancel") {
      script.cancel();
    } else {
      throw std::invalid_argument("\"" + step + "\" is no step of a dialog");
    }
  }
  panels::ClassicPanelService::instance().scriptNextOpen(std::move(script));
}

// ---- Checks ----

constexpr LWID kItemName = LWID_('I', 'T', 'E', 'M');
constexpr LWID kItemId = LWID_('I', 'T', 'I', 'D');
constexpr LWID kItemType = LWID_('I', 'T', 'T', 'Y');

bool fits(const scene::Item &item, std::uint32_t type) {
  // Nulls are objects to the module, as to the application.
  return static_cast<std::uint32_t>(item.type) == type;
}

// An item reference is three sibling blocks, name, number and type, inside
// the block that holds them (an entry of a list).
void checkReferencesIn(const scene::Scene &scene, const blocks::Block &block,
                       const std::string &where) {
  const std::string *name = nullptr;
  const std::uint32_t *id = nullptr, *type = nullptr;
  for (const blocks::Item &entry : block.items) {
    if (!entry.isBlock()) continue;
    const blocks::Block &inner = entry.block();
    const blocks::Value *value =
        inner.items.size() == 1 && !inner.items[0].isBlock() ? &inner.items[0].value() : nullptr;
    if (inner.id == kItemName && value) name = std::get_if<std::string>(value);
    if (inner.id == kItemId && value) id = std::get_if<std::uint32_t>(value);
    if (inner.id == kItemType && value) type = std::get_if<std::uint32_t>(value);
    checkReferencesIn(scene, inner, where);
  }
  if (!id) return;
  const std::string shown = name ? *name : std::string();
  const std::string reference =
      where + ": item reference \"" + shown + "\" (id " + std::to_string(*id) + ")";
  if (*id == LWITEM_NULL) return;  // shown as missing
  const scene::Item *item = scene.item(static_cast<LWItemID>(*id));
  if (!item) {
    fail(reference + " keeps the number of no live item: a later load would give it to another");
  }
  if (!name || *name != item->name) {
    fail(reference + " does not name the live item of that number, \"" + item->name + "\"");
  }
  if (type && !fits(*item, *type)) {
    fail(reference + " has type " + std::to_string(*type) + " but item \"" + item->name +
         "\" is a " + scene::toString(item->type));
  }
}

void checkReferences(const scene::Scene &scene) {
  const auto each = [&](const std::vector<blocks::Block> &data, const std::string &where) {
    for (const blocks::Block &block : data) checkReferencesIn(scene, block, where);
  };
  for (const scene::ServerSlot &slot : scene.masters()) {
    if (slot.instance) each(slot.data, "master " + slot.name);
  }
  for (const auto &file : scene.objectFiles()) {
    for (const auto &surface : file->surfaces) {
      for (const scene::ServerSlot &slot : surface->shaders) {
        if (slot.instance) each(slot.data, "shader on " + surface->name);
      }
      if (surface->nodes.editor) each(surface->nodes.data, "graph of " + surface->name);
    }
  }
}

// What a saved scene holds with the items' numbers left out (a reload
// numbers the items afresh) and without the references shown as missing
// (a light list drops them when it loads; the item list keeps them).
std::string comparable(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string bare = trim(lines[i]);
    if (bare == "Items {" && i + 4 < lines.size() && trim(lines[i + 1]) == "Item \"(none)\"" &&
        trim(lines[i + 2]).rfind("ItemID", 0) == 0 && trim(lines[i + 2]).back() == '0' &&
        !std::isdigit(static_cast<unsigned char>(trim(lines[i + 2]).end()[-2])) &&
        trim(lines[i + 4]) == "}") {
      i += 4;
      continue;
    }
    out += bare.rfind("ItemID ", 0) == 0 ? "ItemID #" : lines[i];
    out += '\n';
  }
  // A list left empty is written as a block without braces.
  for (std::size_t open = out.find(" {\n"); open != std::string::npos;
       open = out.find(" {\n", open + 1)) {
    const std::size_t start = out.rfind('\n', open) + 1;
    const std::string indent = out.substr(start, out.find_first_not_of(' ', start) - start);
    if (out.compare(open + 3, indent.size() + 2, indent + "}\n") == 0) {
      out.erase(open, 3 + indent.size() + 1);
    }
  }
  return out;
}

scene::SceneReadOptions inMemory() {
  scene::SceneReadOptions options;
  options.allowExternalFiles = false;
  return options;
}

// Saves the live scene as the application does (the module writes its data
// back) and returns its text.
std::string saveLive(scene::Scene &scene, const std::string &step) {
  for (const std::string &problem : shading::SceneInstances::instance().save(scene)) {
    fail(step + ": saving failed: " + problem);
  }
  return scene::writeScene(scene, blocks::Encoding::Text);
}

std::string readAndWrite(std::string_view bytes, const std::string &step) {
  try {
    return scene::writeScene(*scene::readScene(bytes, "saved.scene", inMemory()),
                             blocks::Encoding::Text);
  } catch (const scene::SceneError &error) {
    fail(step + ": the saved scene does not read back: " + error.what());
  }
}

// After every action: the module's data written back into the scene, as on
// every save, and its item references.
void checkStep(const std::string &step) {
  scene::Scene &scene = SceneServices::instance().scene();
  for (const std::string &problem : shading::SceneInstances::instance().save(scene)) {
    fail(step + ": saving failed: " + problem);
  }
  checkReferences(scene);
}

// Reading a scene back is most of a step's cost: the round trip is checked
// at the end of an input and around reloads, once the data is saved.
void checkRoundTrip(const std::string &step) {
  const std::string saved =
      scene::writeScene(SceneServices::instance().scene(), blocks::Encoding::Text);
  if (readAndWrite(saved, step) != saved) {
    fail(step + ": the scene saved, read and saved again differs from its first save:\n" + saved);
  }
}

// After a reload: the module saves what the reloaded file held.
void checkReload(const std::string &fileBytes, const std::string &step) {
  if (blocks::detectEncoding(fileBytes) != blocks::Encoding::Text) return;
  scene::Scene &scene = SceneServices::instance().scene();
  const std::string now = comparable(saveLive(scene, step));
  const std::string held = comparable(readAndWrite(fileBytes, step));
  if (now != held) {
    fail(step +
         ": after the reload the scene saves otherwise than the file it reloaded:\n--- file\n" +
         held + "--- now\n" + now);
  }
}

// ---- Explain against the masks ----

// Filter kinds whose answer is the same all over a surface, as explain
// names them at the start of a reason; the weight map's is not among them.
constexpr std::string_view kSurfaceWideKinds[] = {
    "Surface Name: ",           "Item Name: ", "Object Name: ",
    "Item Comment: ",           "Item List: ", "Surface List (by Object): ",
    "Surface List (by Scene): "};

bool surfaceWide(const explain::Verdict &verdict) {
  for (std::string_view kind : kSurfaceWideKinds) {
    if (verdict.reason.compare(0, kind.size(), kind) == 0) return true;
  }
  return false;
}

// Filter nodes of the global graph with no input linked: their answer
// comes from their own settings and the item and surface alone.
std::vector<std::string> unlinkedFilters(const scene::Scene &scene) {
  std::vector<std::string> names;
  const nodes::NodeEditor *graph = shading::globalGraph(scene);
  if (!graph) return names;
  for (const nodes::Node *node : graph->nodes()) {
    if (node->kind() != nodes::Node::Kind::Module || node->typeName() != "veskFilter") continue;
    bool linked = false;
    for (const auto &input : node->inputs()) linked = linked || input->isConnected();
    if (!linked) names.push_back(node->name());
  }
  return names;
}

const explain::Verdict *verdictOf(const explain::Report &report, const std::string &object,
                                  const std::string &surface, const std::string &node) {
  const explain::Verdict *found = nullptr;
  int matches = 0;
  for (const explain::ObjectReport &o : report.objects) {
    if (o.name != object) continue;
    for (const explain::SurfaceReport &s : o.surfaces) {
      if (s.surface != surface) continue;
      for (const explain::Verdict &v : s.verdicts) {
        if (v.node == node) found = &v, ++matches;
      }
    }
  }
  return matches == 1 ? found : nullptr;  // names shared by two objects: not compared
}

void checkExplainAgainstMasks(scene::Scene &scene, int frame, const std::string &step) {
  const std::vector<std::string> filters = unlinkedFilters(scene);
  if (filters.empty()) return;
  const shading::RecordLayout layout = shading::layoutFor(Host::instance().identity());
  explain::Report report;
  std::vector<shading::NodePicture> masks;
  std::unique_ptr<render::RenderScene> renderScene;
  try {
    report = explain::explainScene(scene, layout, frame, 30.0);
    renderScene = std::make_unique<render::RenderScene>(render::buildRenderScene(scene));
    render::TilePool pool(1);
    render::FrameSettings settings;
    settings.width = settings.height = 4;
    const render::FrameRenderer renderer(*renderScene, pool, settings);
    std::vector<shading::NodePictureRequest> requests;
    for (const std::string &name : filters) requests.push_back({name + ".Logic"});
    shading::NodePictureHooks hooks(
        scene, *renderScene, layout, std::move(requests),
        [&](int, const std::vector<shading::NodePicture> &made) { masks = made; });
    renderer.renderSequence({frame}, 30.0, hooks, [](int, const render::Image &) {});
  } catch (const std::exception &) {
    return;  // a scene that does not render (no camera, say) has nothing to compare
  }
  const render::RenderScene &rs = *renderScene;
  for (const shading::NodePicture &mask : masks) {
    for (int y = 0; y < mask.image.height(); ++y) {
      for (int x = 0; x < mask.image.width(); ++x) {
        const render::Ray ray = rs.camera.primaryRay(float(x) + 0.5f, float(y) + 0.5f,
                                                     mask.image.width(), mask.image.height());
        render::Hit hit;
        if (!rs.bvh.closestHit(ray, hit)) continue;
        const render::Triangle &triangle = rs.geometry.triangle(hit.triangle);
        const scene::Item *object = scene.item(triangle.item);
        const scene::Surface *surface = rs.geometry.surface(triangle.surface);
        if (!object || !surface) continue;
        const explain::Verdict *verdict = verdictOf(report, object->name, surface->name, mask.node);
        if (!verdict || !surfaceWide(*verdict)) continue;
        const bool lit = mask.image.at(x, y).r != 0.0f;
        if (lit != verdict->selected) {
          fail(step + ": explain says \"" + mask.node + "\" " +
               (verdict->selected ? "selects" : "does not select") + " surface \"" + surface->name +
               "\" of \"" + object->name + "\" (" + verdict->reason + "), but its mask is " +
               (lit ? "white" : "black") + " at pixel " + std::to_string(x) + "," +
               std::to_string(y));
        }
      }
    }
  }
}

// ---- One input ----

const BuiltIn &chooseScene(std::string_view &input) {
  constexpr std::string_view kPrefix = "scene ";
  if (input.substr(0, kPrefix.size()) != kPrefix) return kScenes[0];
  const std::size_t end = input.find('\n');
  const std::string name = trim(input.substr(kPrefix.size(), end - kPrefix.size()));
  input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  for (const BuiltIn &scene : kScenes) {
    if (scene.name == name) return scene;
  }
  return kScenes[0];
}

void runOne(std::string_view input) {
  const BuiltIn &chosen = chooseScene(input);
  scene::Scene &scene =
      SceneServices::instance().setScene(scene::readScene(chosen.text, "fuzz.scene", inMemory()));
  const auto problems = shading::SceneInstances::instance().instantiate(
      scene, shading::layoutFor(Host::instance().identity()));
  if (!problems.empty()) fail(std::string(chosen.name) + " does not load: " + problems.front());

  std::ostringstream said;  // what the session reports, unread
  editing::LiveSession::Settings settings;
  settings.width = settings.height = 4;
  settings.threads = 1;
  editing::LiveSession session(settings, said, actOnPanel);
  int lines = 0;
  std::string last = "the scene as loaded";
  while (!input.empty() && lines < kMaxLines) {
    const std::size_t end = input.find('\n');
    const std::string_view raw = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    // Names in the application are C strings.
    if (raw.size() > kMaxLineLength || raw.find('\0') != std::string_view::npos) continue;
    const std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    ++lines;
    const std::size_t space = line.find_first_of(" \t");
    const std::string verb = line.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : trim(line.substr(space));
    if (verb == "dialog") {
      try {
        queueDialog(argument);
      } catch (const std::invalid_argument &) {
      }
      continue;
    }
    std::string reloaded;
    if (verb == "reload") {
      // Reloading what was never saved would read the disk.
      const std::string *saved = session.files().find(SceneServices::instance().scene().path());
      if (!saved) continue;
      reloaded = *saved;
    }
    // A failed action leaves the scene as it found it, so the checks hold
    // after it too.
    bool failed = false;
    try {
      session.perform(verb, argument);
    } catch (const std::logic_error &) {
      failed = true;
    } catch (const nodes::GraphError &) {
      failed = true;
    } catch (const panels::ServerPanelError &) {
      failed = true;
    }
    said.str({});
    const std::string step = "line \"" + line + "\"";
    if (verb == "reload" && !failed) checkReload(reloaded, step);
    checkStep(step);
    if (verb == "save" || verb == "reload") checkRoundTrip(step);
    last = step;
  }
  checkRoundTrip(last);
  checkExplainAgainstMasks(SceneServices::instance().scene(), session.frame(), last);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Host::instance().attachModule(_mod_descrip, "tessaline (linked in)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A folder below a file cannot be made: a preset the module saves fails
  // rather than landing on the disk.
  SceneServices::instance().folders().set("Settings", "/dev/null/tessaline-fuzz");
  Host::instance().messages().cancelUnanswered([](const MessageRecord &) {});
  runOne(std::string_view(reinterpret_cast<const char *>(data), size));
  // Everything the input made goes before the next one, as when the
  // application closes a scene: instances, graphs, panels, messages.
  shading::SceneInstances::instance().clear();
  nodes::NodeSystem::instance().reset();
  panels::XPanelService::instance().reset();
  panels::ClassicPanelService::instance().reset();
  Host::instance().reset();
  return 0;
}

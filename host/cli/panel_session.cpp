/*
 * Runs one scripted user session against the module and reports what it did. The constructor
 * checks every given path, action and answer before the module loads, then loads the module and
 * scene and records baselines: how many panel-service events exist and which files lie under the
 * Content and Settings folders. perform and stopOnFailedAnswer read only events past those counts,
 * and filesDeleted compares against the recorded file list. report prints the transcript, the
 * commands, the file activity and the opened dialogs, and then performs --draw and --save. drawTo
 * stacks the drawn controls and dialogs into one PNG.
 */
#include "panel_session.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>

#include <lwsdk/handler.h>

#include <host/host.h>
#include <host/identity.h>
#include <host/output_file.h>
#include <host/panels/classic_service.h>
#include <host/panels/classic_text.h>
#include <host/panels/xpanel_service.h>
#include <host/render/colour.h>
#include <host/render/image.h>
#include <host/render/png.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/master_instance.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

namespace host::cli {
namespace {

// Drawn pieces are stacked top down, this far apart, on the panel colour.
constexpr int kDrawGap = 8;
// Given as display bytes, like the pieces' pixels, so drawTo converts it to linear the same way
// before writing.
const panels::Rgb kBackground{64, 64, 64};

// One image for the --draw picture: a drawn control with its label, or a shown dialog with its
// title.
struct Piece {
  std::string what;
  panels::Image image;
};

}  // namespace

// CLI11 writes parsed values straight into `options`, so it must outlive parsing. --save without
// --scene is rejected by the PanelSession constructor, not here.
void addSessionOptions(CLI::App &verb, SessionOptions &options) {
  verb.add_option("--scene", options.scene,
                  "Scene the session works on: its items, surfaces, lights and masters");
  verb.add_option("--host-version", options.hostVersion,
                  "Application version to play, e.g. 9.5 or 11.0 (default: 11.0)");
  verb.add_option("--save", options.save, "Save the scene here after the session (needs --scene)");
  verb.add_option("--draw", options.draw,
                  "Draw what the session showed (drawn controls, dialogs, the About logo) into "
                  "a PNG file");
  addUserOptions(verb, options.user);
}

namespace {

// Fails before the session starts when a file it is to write could not be
// written for want of its folder.
void checkOutputFolder(const char *option, const std::string &path) {
  // An empty path means the option was not given.
  if (path.empty()) return;
  // A bare file name has an empty parent and means the working folder, which is not checked.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  // The error_code overload returns false instead of throwing, so a folder that cannot be
  // inspected is also reported as missing.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    throw std::runtime_error(std::string(option) + " " + path + ": there is no folder " +
                             folder.string());
  }
}

// Joins with ", ", e.g. {"a", "b"} gives "a, b"; an empty list gives "".
std::string joined(const std::vector<std::string> &parts) {
  std::string text;
  for (const std::string &part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

PanelSession::PanelSession(const CLI::App &verb, const CommonOptions &common,
                           const std::string &module, const SessionOptions &options)
    : options_(options) {
  // Every check of what the user gave runs before loadModule, so a mistake fails without the
  // module ever loading.
  if (!options_.save.empty() && options_.scene.empty()) {
    throw std::runtime_error("--save " + options_.save +
                             ": there is no scene to save (give --scene)");
  }
  checkOutputFolder("--save", options_.save);
  checkOutputFolder("--draw", options_.draw);
  if (!options_.save.empty()) checkWritable(options_.save, "scene");
  if (!options_.draw.empty()) render::checkImageWritable(options_.draw);
  actions_ = collectActions(verb, options_.user);
  checkAnswers(actions_);
  // With no panel yet, only each action's form is checked; the std::logic_error from the check
  // (std::invalid_argument included) is rethrown as std::runtime_error prefixed with where the
  // action came from.
  for (const UserAction &action : actions_) {
    try {
      checkPanelAction(nullptr, action);
    } catch (const std::logic_error &error) {
      throw std::runtime_error(action.origin + ": " + error.what());
    }
  }
  Host &host = Host::instance();
  std::optional<std::uint32_t> version;
  // Parsed before anything loads, so a malformed version fails early; it is applied before
  // loadModule so the module sees that version from its start.
  if (!options_.hostVersion.empty()) version = parseHostVersion(options_.hostVersion);
  applyFolders(common, options_.scene);
  if (version) host.identity().setProductInfo(*version);
  host.loadModule(module);
  // Messages shown while the module loaded went to the earlier echo; from here on, including while
  // the scene's instances are made, they go to the transcript.
  host.messages().setEcho(&transcript_);
  if (!options_.scene.empty()) {
    scene::Scene &scene = SceneServices::instance().loadScene(options_.scene);
    std::vector<std::string> skipped;
    for (const std::string &problem : shading::SceneInstances::instance().instantiate(
             scene, shading::layoutFor(host.identity()), &skipped)) {
      transcript_ << "scene: " << problem << '\n';
    }
    for (const std::string &warning : skipped) transcript_ << "scene: warning: " << warning << '\n';
  }
  queueAnswers(actions_, transcript_);
  // Events logged while the module and scene loaded are counted as seen, so stopOnFailedAnswer
  // judges only what happens during the session.
  formEventsSeen_ = panels::XPanelService::instance().events().size();
  dialogEventsSeen_ = panels::ClassicPanelService::instance().events().size();
  // Taken last, after the scene loads, as the baseline filesDeleted compares against.
  filesBefore_ = listFiles();
}

PanelSession::TranscriptHooks::~TranscriptHooks() {
  forgetAnswers();
  Host::instance().messages().setEcho(&std::cerr);
}

void PanelSession::checkActions(const panels::XPanel *panel) const {
  for (const UserAction &action : actions_) {
    try {
      checkPanelAction(panel, action);
    } catch (const std::logic_error &error) {
      throw std::runtime_error(action.origin + ": " + error.what());
    }
  }
}

// Form events are scanned before dialog events, and each scan stops at its first failure. Because
// the increment runs after the matching body, the failing event counts as seen: with 5 form
// events, 3 seen and event 4 failed, the count ends at 5 and a later call starts past it.
void PanelSession::stopOnFailedAnswer() {
  const auto &forms = panels::XPanelService::instance().events();
  const auto &dialogs = panels::ClassicPanelService::instance().events();
  std::string failure;
  for (; formEventsSeen_ < forms.size() && failure.empty(); ++formEventsSeen_) {
    if (forms[formEventsSeen_].kind == panels::XPanelEventKind::AnswerFailed) {
      failure = forms[formEventsSeen_].detail;
    }
  }
  for (; dialogEventsSeen_ < dialogs.size() && failure.empty(); ++dialogEventsSeen_) {
    if (dialogs[dialogEventsSeen_].kind == panels::ClassicEventKind::ScriptFault) {
      failure = dialogs[dialogEventsSeen_].detail;
    }
  }
  if (!failure.empty()) throw std::runtime_error(failure + "; the session stopped " + doneSoFar());
}

// Only saves that were opened and whose file still exists are counted, each path once, in the
// order first saved.
std::vector<std::string> PanelSession::filesWritten() const {
  std::vector<std::string> written;
  for (const FileIoRecord &file : SceneServices::instance().fileIo().records()) {
    std::error_code error;
    if (file.save && file.opened && std::filesystem::exists(file.path, error) &&
        std::find(written.begin(), written.end(), file.path) == written.end()) {
      written.push_back(file.path);
    }
  }
  return written;
}

std::vector<std::string> PanelSession::filesDeleted() const {
  const std::vector<std::string> filesAfter = listFiles();
  std::vector<std::string> deleted;
  // std::set_difference needs both lists sorted, which listFiles guarantees. Files created during
  // the session appear only in the later list and are not reported.
  std::set_difference(filesBefore_.begin(), filesBefore_.end(), filesAfter.begin(),
                      filesAfter.end(), std::back_inserter(deleted));
  return deleted;
}

// With nothing written and one file x deleted, this gives "(already deleted x)".
std::string PanelSession::doneSoFar() const {
  const std::vector<std::string> written = filesWritten(), deleted = filesDeleted();
  if (written.empty() && deleted.empty()) return "(nothing was written or deleted)";
  std::string done;
  if (!written.empty()) done += "wrote " + joined(written);
  if (!deleted.empty())
    done += std::string(done.empty() ? "" : "; ") + "deleted " + joined(deleted);
  return "(already " + done + ")";
}

std::vector<std::string> PanelSession::listFiles() const {
  namespace fs = std::filesystem;
  // Enough for a preset or scene folder; a session started in a huge tree
  // is not worth walking it all.
  constexpr std::size_t kMostFiles = 20000;
  std::set<std::string> roots;
  std::vector<std::string> files;
  // The roots set keeps a folder that serves as both Content and Settings from being walked twice,
  // which would list its files twice.
  for (const char *kind : {"Content", "Settings"}) {
    const auto folder = SceneServices::instance().folders().get(kind);
    if (!folder || !roots.insert(*folder).second) continue;
    std::error_code error;
    fs::recursive_directory_iterator walk(*folder, fs::directory_options::skip_permission_denied,
                                          error);
    // A walk error ends that folder's walk, not the session, and the file cap counts across both
    // folders together.
    for (; !error && walk != fs::recursive_directory_iterator() && files.size() < kMostFiles;
         walk.increment(error)) {
      std::error_code ignored;
      // An entry whose type cannot be read is left out.
      if (walk->is_regular_file(ignored)) files.push_back(walk->path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

panels::XPanel *PanelSession::sceneMasterPanel(const std::string &server) {
  scene::Scene &scene = SceneServices::instance().scene();
  auto &instances = shading::SceneInstances::instance();
  auto &masters = scene.masters();
  // A master is matched by handler class and server name together.
  auto found = std::find_if(masters.begin(), masters.end(), [&](const scene::ServerSlot &slot) {
    return slot.className == LWMASTER_HCLASS && slot.name == server;
  });
  if (found == masters.end()) {
    scene::ServerSlot slot;
    slot.className = LWMASTER_HCLASS;
    slot.name = server;
    // The slot is instantiated before it goes into the scene's list, and that line is written to
    // the transcript as something the session changed.
    instances.instantiateMaster(slot);
    masters.push_back(std::move(slot));
    // push_back may reallocate the list, so the slot is found again as the new last element.
    found = std::prev(masters.end());
    transcript_ << "scene: added " << LWMASTER_HCLASS << ' ' << server << '\n';
  }
  shading::MasterInstance *master = instances.master(*found);
  // A master that is already in the scene but has no instance yet is instantiated here.
  if (!master) master = &instances.instantiateMaster(*found);
  // A zero id means the interface gave no panel, so null is returned.
  LWXPanelID id = master->openInterface();
  return id ? panels::XPanelService::instance().find(id) : nullptr;
}

void PanelSession::perform(const std::function<void(const UserAction &)> &act) {
  // Catches answers that failed before the first action, such as during scene loading.
  stopOnFailedAnswer();
  performActions(actions_, transcript_, [&](const UserAction &action) {
    try {
      act(action);
    } catch (const std::logic_error &error) {
      // Only std::logic_error from `act` is wrapped with what was done so far; the
      // std::runtime_error from stopOnFailedAnswer already carries it and passes through
      // unchanged.
      throw std::runtime_error(action.origin + ": " + error.what() + "; the session stopped " +
                               doneSoFar());
    }
    stopOnFailedAnswer();
  });
}

void PanelSession::report(std::ostream &out, const panels::XPanel *panel) {
  const std::string session = transcript_.str();
  if (!session.empty()) out << "session:\n" << session;
  const auto commands = Host::instance().commands().records();
  if (!commands.empty()) {
    out << "commands:\n";
    for (const CommandRecord &command : commands) {
      // A command whose line is absent prints as "(null)".
      out << "  " << command.line.value_or("(null)");
      if (command.outcome == CommandOutcome::Unknown) out << "  -> unknown command";
      if (command.outcome == CommandOutcome::Failed) out << "  -> failed: " << command.error;
      // A command that ran with result 0 gets no suffix.
      if (command.outcome == CommandOutcome::Ran && command.result != 0) {
        out << "  -> result " << command.result;
      }
      out << '\n';
    }
  }
  bool filesShown = false;
  for (const FileIoRecord &file : SceneServices::instance().fileIo().records()) {
    // Reads are many (every preset listed); the ones that went wrong matter.
    if (!file.save && file.error.empty()) continue;
    if (!filesShown) out << "files:\n";
    filesShown = true;
    if (file.save) {
      out << "  wrote " << file.path;
      std::error_code missing;
      // The file could not be created, or was created and then removed later in the session.
      if (!file.opened) {
        out << "  -> could not be created";
      } else if (!std::filesystem::exists(file.path, missing)) {
        out << "  -> deleted since";
      }
    } else {
      out << "  read " << file.path;
    }
    if (!file.error.empty()) out << "  -> " << file.error;
    out << '\n';
  }
  // Deletions go under the same "files:" heading, which is printed at most once.
  for (const std::string &file : filesDeleted()) {
    if (!filesShown) out << "files:\n";
    filesShown = true;
    out << "  deleted " << file << '\n';
  }
  const auto opened = panels::ClassicPanelService::instance().panels();
  if (!opened.empty()) out << "opened:\n";
  for (const panels::ClassicPanel *shown : opened) panels::printClassicPanel(out, *shown);
  // Drawing happens before saving, so a failed draw throws before the scene file is written.
  if (!options_.draw.empty()) {
    drawTo(options_.draw, panel);
    out << "drew " << options_.draw << '\n';
  }
  if (!options_.save.empty()) {
    scene::Scene &scene = SceneServices::instance().scene();
    // Problems saving instances are printed, but the scene file is still written.
    for (const std::string &problem : shading::SceneInstances::instance().save(scene)) {
      out << "save: " << problem << '\n';
    }
    scene::saveScene(scene, options_.save, blocks::Encoding::Text);
    out << "saved " << options_.save << '\n';
  }
  // Goes to stderr, not to `out`, so stdout keeps only the report.
  for (const std::string &unused : unusedAnswers(actions_)) {
    std::cerr << "tessaline-host: warning: " << unused << '\n';
  }
}

// Layout example: pieces of 132x78 and 200x100 give width 200 and height 78+8+100+8 = 194, so the
// image is 216x202. The first piece starts at y 8, the second at 8+78+8 = 94, and an 8-pixel gap
// remains at the bottom and on both sides.
void PanelSession::drawTo(const std::string &path, const panels::XPanel *panel) const {
  std::vector<Piece> pieces;
  if (panel) {
    for (const panels::XControl &control : panel->design().controls) {
      if (!control.draw) continue;
      // The size the module asked for is not known here; the host's default
      // thumbnail area.
      pieces.push_back(
          {control.label, const_cast<panels::XPanel *>(panel)->draw(control.id, 132, 78)});
    }
  }
  for (panels::ClassicPanel *shown : panels::ClassicPanelService::instance().panels()) {
    // A dialog that has not rendered yet has a zero-width image, so it is rendered first.
    if (shown->image().width() == 0) shown->render();
    pieces.push_back({shown->title(), shown->image()});
  }
  // Thrown before any file is written.
  if (pieces.empty()) throw std::runtime_error("--draw " + path + ": the session drew nothing");
  int width = 0, height = 0;
  for (const Piece &piece : pieces) {
    width = std::max(width, piece.image.width());
    height += piece.image.height() + kDrawGap;
  }
  render::Image image(width + 2 * kDrawGap, height + kDrawGap);
  // Panel pixels are display bytes; each channel goes through fromDisplayByte before it is stored
  // in the linear render::Image.
  const auto linear = [](panels::Rgb c) {
    return render::Colour{render::fromDisplayByte(c.r), render::fromDisplayByte(c.g),
                          render::fromDisplayByte(c.b)};
  };
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.at(x, y) = linear(kBackground);
  }
  int top = kDrawGap;
  for (const Piece &piece : pieces) {
    for (int y = 0; y < piece.image.height(); ++y) {
      for (int x = 0; x < piece.image.width(); ++x) {
        image.at(kDrawGap + x, top + y) = linear(piece.image.at(x, y));
      }
    }
    top += piece.image.height() + kDrawGap;
  }
  render::writePng(image, path);
}

}  // namespace host::cli

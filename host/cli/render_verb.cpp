// render SCENE: frames of a scene, shaded by the loaded module, as PNG files.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <regex>
#include <sstream>
#include <vector>

#include <host/host.h>
#include <host/identity.h>
#include <host/render/frame_renderer.h>
#include <host/render/memory_budget.h>
#include <host/render/png.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>
#include <host/shading/node_pictures.h>
#include <host/shading/record_layout.h>

#include "verbs.h"

namespace host::cli {
namespace {

// The scene model keeps no frame rate; the application's default.
constexpr double kFramesPerSecond = 30.0;
// Renders quicker than this finish before a bar would be worth drawing.
constexpr std::chrono::milliseconds kProgressDelay{500};
// A typing slip in a range ("1-10000000") should fail at once, not after
// days of rendering.
constexpr long kMostFrames = 100000;

struct RenderOptions {
  std::string scene;
  std::string out;
  int frame = 0;
  std::string frames;  // "A-B"; empty: just `frame`
  std::string size = "640x480";
  int threads = 0;
  int samples = 1;
  int rayDepth = shading::kDefaultRayDepth;
  std::string hostVersion;
  std::vector<std::string> aovs;  // NODE or NODE.OUTPUT, one picture each
  bool renderNode = false;
  std::string memoryBudget;  // empty: render::kDefaultMemoryBudget
  bool keepGoing = false;
  // --progress, --no-progress; neither: a bar when stderr is a terminal.
  bool progress = false, noProgress = false;
};

// "A-B" with A <= B, either of them possibly negative: every frame from A
// to B.
std::vector<int> parseFrameRange(const std::string &text) {
  static const std::regex range(R"(^\s*(-?\d{1,9})\s*-\s*(-?\d{1,9})\s*$)");
  std::smatch match;
  if (!std::regex_match(text, match, range)) {
    throw std::invalid_argument("--frames \"" + text + "\" is not FIRST-LAST, e.g. 1-24");
  }
  const int first = std::stoi(match[1]), last = std::stoi(match[2]);
  if (first > last) {
    throw std::invalid_argument("--frames \"" + text + "\": the first frame comes after the last");
  }
  if (long(last) - first >= kMostFrames) {
    throw std::invalid_argument("--frames \"" + text + "\": more than " +
                                std::to_string(kMostFrames) + " frames in one render");
  }
  std::vector<int> frames;
  for (long frame = first; frame <= last; ++frame) frames.push_back(int(frame));
  return frames;
}

std::string defaultOutput(const std::string &scenePath) {
  return std::filesystem::path(scenePath).stem().string() + ".png";
}

// Fails before any rendering when the images could not be written: a long
// render should not end in "cannot write".
void checkOutputFolder(const std::string &out) {
  const std::filesystem::path folder = std::filesystem::path(out).parent_path();
  std::error_code error;
  // A folder that is there but cannot take the file gets the system's
  // reason from render::checkImageWritable.
  if (!folder.empty() && !std::filesystem::exists(folder, error)) {
    throw std::runtime_error(out + ": cannot write the image: there is no folder " +
                             folder.string());
  }
}

std::uint64_t parseMemoryBudget(const std::string &text) {
  try {
    return render::parseBytes(text);
  } catch (const std::invalid_argument &error) {
    throw std::invalid_argument(std::string("--memory-budget ") + error.what());
  }
}

void checkThreads(int threads) {
  if (threads < 0) {
    throw std::invalid_argument("--threads " + std::to_string(threads) +
                                ": a count of threads is 0 (one per processor) or more");
  }
  if (threads > render::TilePool::kMostThreads) {
    throw std::invalid_argument("--threads " + std::to_string(threads) + ": at most " +
                                std::to_string(render::TilePool::kMostThreads));
  }
}

// The file of one frame of a range: the frame number, four digits at least,
// before the extension ("out/shot.png", frame 7: "out/shot_0007.png"), so
// that the files sort in frame order.
std::string numberedOutput(const std::string &out, int frame) {
  // Worked on the text, so that the name keeps the separators the user typed.
  const std::size_t nameStart = out.find_last_of("/\\") + 1;  // npos + 1 == 0
  std::size_t dot = out.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) dot = out.size();
  char number[16];
  std::snprintf(number, sizeof number, "_%04d", frame);
  return out.substr(0, dot) + number + out.substr(dot);
}

// "out/a.Mask.Out.png: \"Mask\".Out, mask: 0 black, other values white".
std::string describePicture(const std::string &path, const shading::NodePicture &picture) {
  std::string text = path + ": \"" + picture.node + "\"." + picture.output + ", " + picture.mapping;
  if (picture.mapping == "mask") return text + ": 0 black, other values white";
  if (picture.mapping == "colour") return text + ": as rendered";
  char range[96];
  std::snprintf(range, sizeof range, ": %g black .. %g white", picture.low, picture.high);
  return text + range;
}

// A bar on stderr once the render has run for a moment, so quick renders
// stay clean; none when `enabled` is false (stderr is a log or a pipe, where
// every step of the bar would be a line).
class ProgressBar {
 public:
  explicit ProgressBar(bool enabled)
      : enabled_(enabled), start_(std::chrono::steady_clock::now()) {}
  ~ProgressBar() {
    if (shown_) std::cerr << '\n';
  }

  void update(std::size_t done, std::size_t total) {
    if (!enabled_) return;
    if (!shown_ && std::chrono::steady_clock::now() - start_ < kProgressDelay) return;
    shown_ = true;
    constexpr std::size_t kWidth = 40;
    const std::size_t filled = total ? done * kWidth / total : kWidth;
    std::cerr << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] "
              << (total ? done * 100 / total : 100) << "%" << std::flush;
  }

 private:
  bool enabled_;
  std::chrono::steady_clock::time_point start_;
  bool shown_ = false;
};

int renderScene(const CommonOptions &common, const RenderOptions &options) {
  try {
    const auto [width, height] = parseSize(options.size);
    const bool range = !options.frames.empty();
    const std::vector<int> frames =
        range ? parseFrameRange(options.frames) : std::vector<int>{options.frame};
    checkThreads(options.threads);
    const std::string out = options.out.empty() ? defaultOutput(options.scene) : options.out;
    checkOutputFolder(out);
    // The first and last files of a range share their folder with the rest.
    render::checkImageWritable(range ? numberedOutput(out, frames.front()) : out);
    if (range) render::checkImageWritable(numberedOutput(out, frames.back()));
    const std::uint64_t budget = options.memoryBudget.empty()
                                     ? render::kDefaultMemoryBudget
                                     : parseMemoryBudget(options.memoryBudget);
    if (!options.hostVersion.empty()) {
      Host::instance().identity().setProductInfo(parseHostVersion(options.hostVersion));
    }
    if (options.renderNode) Host::instance().playRenderNode();
    applyFolders(common, options.scene);
    Host::instance().loadModule(modulePath(common).string());
    scene::Scene &scene = SceneServices::instance().loadScene(options.scene);
    reportWarnings(scene.loadWarnings());
    if (!prepareScene(options.keepGoing)) return kExitFailure;
    render::checkMemoryBudget(render::estimateRenderNeeds(scene, width, height), budget);

    const render::RenderScene renderScene = render::buildRenderScene(scene);
    render::TilePool pool(options.threads);
    render::FrameSettings settings;
    settings.width = width;
    settings.height = height;
    settings.samplesPerPixel = options.samples;
    const render::FrameRenderer renderer(renderScene, pool, settings);
    // Printed after the render, where a progress bar no longer shares the line.
    std::vector<std::string> pictureLines;
    std::vector<shading::NodePictureRequest> requests;
    for (const std::string &aov : options.aovs) requests.push_back({aov});
    shading::NodePictureHooks hooks(
        scene, renderScene, shading::layoutFor(Host::instance().identity()), std::move(requests),
        [&](int frame, const std::vector<shading::NodePicture> &pictures) {
          const std::string image = range ? numberedOutput(out, frame) : out;
          for (const shading::NodePicture &picture : pictures) {
            const std::string path = shading::nodePicturePath(image, picture.node, picture.output);
            render::writePng(picture.image, path);
            pictureLines.push_back(describePicture(path, picture));
          }
        });
    hooks.setRayDepth(options.rayDepth);
    // A picture path the system refuses (a name too long) fails now, not
    // after the render.
    for (const auto &[node, output] : hooks.pictureNames()) {
      for (const int frame : {frames.front(), frames.back()}) {
        const std::string image = range ? numberedOutput(out, frame) : out;
        render::checkImageWritable(shading::nodePicturePath(image, node, output));
      }
    }

    const auto start = std::chrono::steady_clock::now();
    std::size_t framesDone = 0;
    {
      ProgressBar bar(options.progress || (!options.noProgress && standardErrorIsTerminal()));
      const std::size_t tilesPerFrame =
          std::size_t((width + settings.tileSize - 1) / settings.tileSize) *
          std::size_t((height + settings.tileSize - 1) / settings.tileSize);
      // Each frame is written as soon as it is done, so a long range keeps
      // what it finished if a later frame fails.
      renderer.renderSequence(
          frames, kFramesPerSecond, hooks,
          [&](int frame, const render::Image &rendered) {
            render::writePng(rendered, range ? numberedOutput(out, frame) : out);
            ++framesDone;
          },
          [&](std::size_t done, std::size_t) {
            bar.update(framesDone * tilesPerFrame + done, frames.size() * tilesPerFrame);
          });
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const double samples = double(width) * height * options.samples * double(frames.size());
    const std::string written =
        range ? numberedOutput(out, frames.front()) + " .. " + numberedOutput(out, frames.back())
              : out;
    char summary[512];
    std::snprintf(summary, sizeof summary,
                  "%s: %zu frame%s, %dx%d, %d sample%s per pixel, %.3f s, %.0f samples/s",
                  written.c_str(), frames.size(), frames.size() == 1 ? "" : "s", width, height,
                  options.samples, options.samples == 1 ? "" : "s", seconds,
                  seconds > 0 ? samples / seconds : 0.0);
    std::cout << summary << '\n';
    for (const std::string &line : pictureLines) std::cout << line << '\n';
    return kExitOk;
  } catch (const std::bad_alloc &) {
    reportFailure(
        "out of memory: the render needs more than the system gives (try a smaller "
        "--size or scene)");
    return kExitFailure;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

}  // namespace

void addRenderVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb =
      app.add_subcommand("render", "Render frames of a scene to PNG files, shaded by the module");
  auto request = std::make_shared<RenderOptions>();
  verb->add_option("SCENE", request->scene, "Scene file to render")->required();
  verb->add_option("-o,--output", request->out,
                   "PNG file to write (default: the scene's name with .png, here)");
  CLI::Option *frame =
      verb->add_option("--frame", request->frame, "Frame to render")->capture_default_str();
  verb->add_option("--frames", request->frames,
                   "Frames FIRST-LAST to render, one file each, numbered: OUT_0001.png, ...")
      ->excludes(frame);
  verb->add_option("--size", request->size, "Image size WIDTHxHEIGHT")->capture_default_str();
  verb->add_option("--threads", request->threads, "Render threads (0: one per processor)")
      ->capture_default_str();
  verb->add_option("--samples", request->samples, "Samples per pixel")
      ->check(CLI::Range(1, 4096))
      ->capture_default_str();
  verb->add_option("--ray-depth", request->rayDepth,
                   "Bounces a chain of reflection and refraction rays may take")
      ->check(CLI::Range(0, shading::kMostRayDepth))
      ->capture_default_str();
  verb->add_option("--host-version", request->hostVersion,
                   "Application version to play, e.g. 9.5 or 11.0 (default: 11.0)");
  verb->add_option("--aov", request->aovs,
                   "Also write a picture of a global graph node's output, NODE or "
                   "NODE.OUTPUT, beside the image (repeatable)")
      ->allow_extra_args(false);
  verb->add_flag("--render-node", request->renderNode,
                 "Play a network render node: the module gets no interface services");
  verb->add_option("--memory-budget", request->memoryBudget,
                   "Most memory the render may need, e.g. 8G or 512M (default: 4G); larger "
                   "renders are refused before they start");
  verb->add_flag("--keep-going", request->keepGoing,
                 "Render even when the scene has mistakes, reporting them as warnings");
  CLI::Option *progress =
      verb->add_flag("--progress", request->progress,
                     "Show a progress bar on stderr (default: only when stderr is a terminal)");
  verb->add_flag("--no-progress", request->noProgress, "Show no progress bar")->excludes(progress);
  verb->callback([&options, &exitCode, request] { exitCode = renderScene(options, *request); });
}

}  // namespace host::cli

// render SCENE: one frame of a scene, shaded by the loaded module, as a PNG.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include <host/host.h>
#include <host/identity.h>
#include <host/render/frame_renderer.h>
#include <host/render/png.h>
#include <host/render/render_scene.h>
#include <host/render/tile_pool.h>
#include <host/services/scene_services.h>
#include <host/shading/module_hooks.h>
#include <host/shading/record_layout.h>

#include "verbs.h"

namespace host::cli {
namespace {

// The scene model keeps no frame rate; the application's default.
constexpr double kFramesPerSecond = 30.0;
// Renders quicker than this finish before a bar would be worth drawing.
constexpr std::chrono::milliseconds kProgressDelay{500};

struct RenderOptions {
  std::string scene;
  std::string out;
  int frame = 0;
  std::string size = "640x480";
  int threads = 0;
  int samples = 1;
  std::string hostVersion;
};

std::pair<int, int> parseSize(const std::string &text) {
  std::istringstream in(text);
  int width = 0, height = 0;
  char by = 0;
  if (!(in >> width >> by >> height) || (by != 'x' && by != 'X') || !in.eof() || width < 1 ||
      height < 1) {
    throw std::invalid_argument("--size \"" + text + "\" is not WIDTHxHEIGHT, e.g. 640x480");
  }
  return {width, height};
}

std::string defaultOutput(const std::string &scenePath) {
  return std::filesystem::path(scenePath).stem().string() + ".png";
}

// A bar on stderr once the render has run for a moment, so quick renders
// (and the tests' output) stay clean.
class ProgressBar {
 public:
  ProgressBar() : start_(std::chrono::steady_clock::now()) {}
  ~ProgressBar() {
    if (shown_) std::cerr << '\n';
  }

  void update(std::size_t done, std::size_t total) {
    if (!shown_ && std::chrono::steady_clock::now() - start_ < kProgressDelay) return;
    shown_ = true;
    constexpr std::size_t kWidth = 40;
    const std::size_t filled = total ? done * kWidth / total : kWidth;
    std::cerr << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] "
              << (total ? done * 100 / total : 100) << "%" << std::flush;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  bool shown_ = false;
};

int renderScene(const CommonOptions &common, const RenderOptions &options) {
  try {
    const auto [width, height] = parseSize(options.size);
    if (!options.hostVersion.empty()) {
      Host::instance().identity().setProductInfo(parseHostVersion(options.hostVersion));
    }
    Host::instance().loadModule(modulePath(common).string());
    scene::Scene &scene = SceneServices::instance().loadScene(options.scene);
    const std::string out = options.out.empty() ? defaultOutput(options.scene) : options.out;

    const render::RenderScene renderScene = render::buildRenderScene(scene);
    render::TilePool pool(options.threads);
    render::FrameSettings settings;
    settings.width = width;
    settings.height = height;
    settings.samplesPerPixel = options.samples;
    const render::FrameRenderer renderer(renderScene, pool, settings);
    shading::ModuleHooks hooks(scene, renderScene, shading::layoutFor(Host::instance().identity()));

    const auto start = std::chrono::steady_clock::now();
    render::Image image;
    {
      ProgressBar bar;
      renderer.renderSequence(
          {options.frame}, kFramesPerSecond, hooks,
          [&image](int, const render::Image &rendered) { image = rendered; },
          [&bar](std::size_t done, std::size_t total) { bar.update(done, total); });
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    render::writePng(image, out);

    const double samples = double(width) * height * options.samples;
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "%s: %dx%d, %d sample%s per pixel, %.3f s, %.0f samples/s", out.c_str(), width,
                  height, options.samples, options.samples == 1 ? "" : "s", seconds,
                  seconds > 0 ? samples / seconds : 0.0);
    std::cout << summary << '\n';
    return kExitOk;
  } catch (const std::exception &error) {
    reportFailure(error.what());
    return kExitFailure;
  }
}

int render(const CommonOptions &common, const RenderOptions &options) {
  const int exitCode = renderScene(common, options);
  // The scene's instances reach into host services that static destruction
  // may already have taken down at exit: end them while everything lives.
  Host::instance().unloadModules();
  return exitCode;
}

}  // namespace

void addRenderVerb(CLI::App &app, const CommonOptions &options, int &exitCode) {
  CLI::App *verb = app.add_subcommand("render", "Render one frame of a scene to a PNG file");
  auto request = std::make_shared<RenderOptions>();
  verb->add_option("SCENE", request->scene, "Scene file to render")->required();
  verb->add_option("-o,--output", request->out,
                   "PNG file to write (default: the scene's name with .png, here)");
  verb->add_option("--frame", request->frame, "Frame to render")->capture_default_str();
  verb->add_option("--size", request->size, "Image size WIDTHxHEIGHT")->capture_default_str();
  verb->add_option("--threads", request->threads, "Render threads (0: one per processor)")
      ->capture_default_str();
  verb->add_option("--samples", request->samples, "Samples per pixel")
      ->check(CLI::Range(1, 4096))
      ->capture_default_str();
  verb->add_option("--host-version", request->hostVersion,
                   "Application version to play, e.g. 9.5 or 11.0 (default: 11.0)");
  verb->callback([&options, &exitCode, request] { exitCode = render(options, *request); });
}

}  // namespace host::cli

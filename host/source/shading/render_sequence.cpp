/*
 * Drives one render through a scene's shader and node-graph instances. beginRender instantiates
 * the scene's servers and tells enabled masters the render starts; beginFrame builds a
 * FrameShading, initialises every shader and then every editor, reads shader flags and passes on
 * the new time; endFrame cleans up what was initialised. On a failure, each step cleans up exactly
 * the members already initialised and throws ShadingError, so nothing is cleaned up without a
 * matching init. The open frame in frame_ is the only state shared between calls, and endRender
 * closes it before telling the masters the render is done.
 */
#include "host/shading/render_sequence.h"

#include <lwsdk/shading.h>

#include "host/messages.h"

namespace host::shading {
namespace {

std::string refused(const std::string &who, const char *call, const std::string &error) {
  return who + " refused the frame at " + call + ": " + error;
}

std::string graphName(const nodes::NodeEditor &editor) {
  return "the graph of " + editor.describe();
}

std::string text(LWError error) {
  return error ? error : "";
}

}  // namespace

RenderSequence::RenderSequence(scene::Scene &scene, RecordLayout layout, const Occlusion &occlusion,
                               SceneInstances &instances)
    : scene_(scene), layout_(layout), occlusion_(occlusion), instances_(instances) {}

// A frame left open (the renderer unwinding from a failure) is still
// cleaned up; the render-finish event is the renderer's to send.
RenderSequence::~RenderSequence() {
  endFrame();
}

void RenderSequence::beginRender() {
  std::vector<std::string> skipped;
  for (const std::string &problem : instances_.instantiate(scene_, layout_, &skipped)) {
    MessageLog::instance().tell(MessageKind::Warning, problem.c_str(), nullptr);
  }
  for (const std::string &warning : skipped) {
    MessageLog::instance().tell(MessageKind::Warning, warning.c_str(), nullptr);
  }
  notifyMasters(LWEVNT_RENDER_START);
}

void RenderSequence::notifyMasters(int event) {
  for (const scene::ServerSlot &slot : scene_.masters()) {
    // A disabled slot is passed over without a lookup, and a slot with no live master instance
    // gets null and is passed over too.
    MasterInstance *master = slot.enabled ? instances_.master(slot) : nullptr;
    if (master && master->wantsEvents()) master->event(event);
  }
}

void RenderSequence::beginFrame(LWFrame frame, LWTime time, int mode) {
  // Closing any earlier frame first lets beginFrame be called back to back without skipping that
  // frame's cleanup.
  endFrame();
  frame_ = std::make_unique<FrameShading>(scene_, instances_, layout_, occlusion_);
  initFrame(mode);
  frame_->readShaderFlags();
  const std::string error = newTime(frame, time);
  if (!error.empty()) {
    endFrame();
    throw ShadingError(error);
  }
}

std::string RenderSequence::newTime(LWFrame frame, LWTime time) {
  // Shaders hear the new time before editors do. The first refusal stops the loop, so later
  // members never see the time; beginFrame then cleans up the whole frame, since all of it passed
  // init.
  for (ShaderInstance *shader : frame_->shaders()) {
    const std::string error = shader->newTime(frame, time);
    if (!error.empty()) return refused(shader->describe(), "new time", error);
  }
  for (nodes::NodeEditor *editor : frame_->editors()) {
    const std::string error = text(editor->newTime(frame, time));
    if (!error.empty()) return refused(graphName(*editor), "new time", error);
  }
  return {};
}

void RenderSequence::initFrame(int mode) {
  const auto &shaders = frame_->shaders();
  const auto &editors = frame_->editors();
  for (std::size_t i = 0; i < shaders.size(); ++i) {
    const std::string error = shaders[i]->init(mode);
    if (error.empty()) continue;
    const std::string message = refused(shaders[i]->describe(), "init", error);
    // Shader i refused, so only shaders 0 to i-1 and no editors were initialised: a failure at i =
    // 2 cleans up shaders 0 and 1. The message is built first because the shader that refused goes
    // with the frame.
    cleanup(i, 0);  // drops the frame, and `shaders` with it
    throw ShadingError(message);
  }
  for (std::size_t i = 0; i < editors.size(); ++i) {
    const std::string error = text(editors[i]->init(mode));
    if (error.empty()) continue;
    const std::string message = refused(graphName(*editors[i]), "init", error);
    // Every shader passed init by this point, so all of them are cleaned up, along with the
    // editors before i.
    cleanup(shaders.size(), i);
    throw ShadingError(message);
  }
}

// Cleans up the first `shaders` shaders and `editors` editors of the frame,
// and drops it.
void RenderSequence::cleanup(std::size_t shaders, std::size_t editors) {
  for (std::size_t i = 0; i < shaders; ++i) frame_->shaders()[i]->cleanup();
  for (std::size_t i = 0; i < editors; ++i) frame_->editors()[i]->cleanup();
  frame_.reset();
}

void RenderSequence::endFrame() {
  // Does nothing when no frame is open, which is what lets the destructor, beginFrame and
  // endRender all call it.
  if (frame_) cleanup(frame_->shaders().size(), frame_->editors().size());
}

void RenderSequence::endRender() {
  endFrame();
  notifyMasters(LWEVNT_RENDER_DONE);
}

}  // namespace host::shading

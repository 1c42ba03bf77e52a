/*
 * Renders pictures of chosen outputs of the scene's global node graph next to the normal render.
 * Requests are resolved to graph outputs in beforeRender. After each frame, pictures casts one
 * primary ray per pixel, builds a shading record and its nodal form for each hit, and evaluates
 * every target output there. Masks become black or white, colours are copied as they are, and
 * scalars and vectors are stretched over the frame's finite range. The deliver callback then
 * receives the frame's pictures, and nodePicturePath names each file after the main image.
 */
#include "host/shading/node_pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "host/render/colour.h"
#include "host/shading/global_graph.h"
#include "host/shading/nodal_record.h"
#include "host/shading/shader_record.h"

namespace host::shading {
namespace {

std::string outputNames(const nodes::Node &node) {
  std::string names;
  for (const auto &output : node.outputs()) {
    // Gives a comma-separated list of output names, or "none" when the node has no outputs.
    names += (names.empty() ? "" : ", ") + output->name();
  }
  return names.empty() ? "none" : names;
}

const char *mappingOf(ConnectionType type) {
  switch (type) {
    // Integer outputs show as a mask; any type not listed here is drawn as a vector.
    case NOT_INTEGER:
      return "mask";
    case NOT_COLOR:
      return "colour";
    case NOT_SCALAR:
      return "scalar";
    default:
      return "vector";
  }
}

// The linear value that the PNG writer turns into exactly this byte.
float linearOfByte(double fraction) {
  const double clamped = std::clamp(fraction, 0.0, 1.0);
  // Rounds to a byte first, then converts back. For example, 0.5 becomes 128, and the PNG writer
  // then writes exactly 128.
  return render::fromDisplayByte(std::uint8_t(std::lround(clamped * 255.0)));
}

}  // namespace

NodePictureHooks::NodePictureHooks(scene::Scene &scene, const render::RenderScene &renderScene,
                                   RecordLayout layout, std::vector<NodePictureRequest> requests,
                                   Deliver deliver)
    : ModuleHooks(scene, renderScene, layout),
      scene_(scene),
      renderScene_(renderScene),
      layout_(layout),
      requests_(std::move(requests)),
      deliver_(std::move(deliver)),
      occlusion_(renderScene.bvh) {}

NodePictureHooks::Target NodePictureHooks::resolve(const NodePictureRequest &request) const {
  const std::string where = "--aov \"" + request.text + "\": ";
  const nodes::NodeEditor *graph = masterGraph(scene_);
  if (!graph) throw std::invalid_argument(where + "the scene has no global graph");
  // The whole text is tried as a node name first, so node names containing dots still resolve.
  // Only when that fails is it split at the last dot, so "Noise.Alpha" becomes node "Noise" and
  // output "Alpha".
  std::string nodeName = request.text, outputName;
  const nodes::Node *node = graph->node(nodeName);
  if (!node) {
    const std::size_t dot = request.text.rfind('.');
    if (dot != std::string::npos) {
      nodeName = request.text.substr(0, dot);
      outputName = request.text.substr(dot + 1);
      node = graph->node(nodeName);
    }
  }
  // The graph's root node cannot be pictured and is reported as if absent.
  if (!node || node == &graph->root()) {
    throw std::invalid_argument(where + "the global graph has no node \"" + nodeName + "\"");
  }
  const nodes::Output *output =
      outputName.empty() ? (node->outputs().empty() ? nullptr : node->outputs().front().get())
                         : node->output(outputName);
  if (!output) {
    throw std::invalid_argument(where + "node \"" + nodeName + "\" has no output" +
                                (outputName.empty() ? "" : " \"" + outputName + "\"") +
                                " (its outputs: " + outputNames(*node) + ")");
  }
  if (output->type() == NOT_MATERIAL) {
    throw std::invalid_argument(where +
                                "a material has no picture; choose a colour, scalar, vector or "
                                "integer output (outputs of \"" +
                                nodeName + "\": " + outputNames(*node) + ")");
  }
  return {output, nodeName, output->name()};
}

std::vector<std::pair<std::string, std::string>> NodePictureHooks::pictureNames() const {
  std::vector<std::pair<std::string, std::string>> names;
  for (const NodePictureRequest &request : requests_) {
    // Resolving here throws on the first request that does not resolve, so a caller can check
    // names before rendering.
    const Target target = resolve(request);
    names.emplace_back(target.node, target.name);
  }
  return names;
}

void NodePictureHooks::beforeRender() {
  ModuleHooks::beforeRender();
  try {
    targets_.clear();
    for (const NodePictureRequest &request : requests_) targets_.push_back(resolve(request));
  } catch (...) {
    // Undoes the base beforeRender before passing the error on, so the sequence is not left
    // mid-render.
    ModuleHooks::afterRender();
    throw;
  }
}

void NodePictureHooks::beforeFrame(const render::FrameInfo &frame) {
  ModuleHooks::beforeFrame(frame);
}

void NodePictureHooks::afterFrame(const render::FrameInfo &frame) {
  std::vector<NodePicture> made;
  try {
    made = pictures(frame);
  } catch (...) {
    // The base frame still ends when building pictures fails. On success, delivery happens only
    // after the frame has ended.
    ModuleHooks::afterFrame(frame);
    throw;
  }
  ModuleHooks::afterFrame(frame);
  if (deliver_) deliver_(frame.frame, made);
}

std::vector<NodePicture> NodePictureHooks::pictures(const render::FrameInfo &frame) const {
  // Nothing is made without targets or outside an active frame.
  if (targets_.empty() || !sequence().frame()) return {};
  const SampleContext context{&sequence().frame()->lights(), &occlusion_};
  static const scene::SurfaceChannels defaults;
  const int width = frame.width, height = frame.height;
  // Every value first, so that scalars can be normalised over the frame.
  std::vector<std::vector<std::array<double, 3>>> values(
      targets_.size(), std::vector<std::array<double, 3>>(std::size_t(width) * height));
  std::vector<std::vector<bool>> present(targets_.size(),
                                         std::vector<bool>(std::size_t(width) * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const render::Ray ray =
          renderScene_.camera.primaryRay(float(x) + 0.5f, float(y) + 0.5f, width, height);
      render::Hit hit;
      if (!renderScene_.bvh.closestHit(ray, hit)) continue;
      Sample sample = sampleAt(hit, ray, 0);
      sample.x = x, sample.y = y;
      ShaderRecord record(layout_);
      record.fill(sample, sample.surface ? sample.surface->channels : defaults);
      NodalRecord nodal(record);
      // Makes the lights and occlusion visible to nodes that query them while they are evaluated
      // at this sample.
      SampleContextScope scope(context);
      for (std::size_t t = 0; t < targets_.size(); ++t) {
        const nodes::Output &output = *targets_[t].output;
        nodes::TypedValue value = nodes::TypedValue::zero(output.type());
        // A pixel whose output fails to evaluate stays absent and is left as the blank image's
        // default pixel.
        if (!output.evaluate(nodal.access(), output.type(), value.data())) continue;
        const std::size_t at = std::size_t(y) * width + x;
        present[t][at] = true;
        for (int c = 0; c < 3; ++c) {
          // A value with fewer than three components repeats its last one, so a scalar fills all
          // three channels.
          values[t][at][c] = value.component(std::min(c, value.componentCount() - 1));
        }
      }
    }
  }
  std::vector<NodePicture> made;
  for (std::size_t t = 0; t < targets_.size(); ++t) {
    NodePicture picture;
    picture.node = targets_[t].node;
    picture.output = targets_[t].name;
    picture.mapping = mappingOf(targets_[t].output->type());
    const bool normalised = picture.mapping == "scalar" || picture.mapping == "vector";
    if (normalised) {
      picture.low = std::numeric_limits<double>::infinity();
      picture.high = -std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < values[t].size(); ++i) {
        if (!present[t][i]) continue;
        for (double v : values[t][i]) {
          if (!std::isfinite(v)) continue;
          picture.low = std::min(picture.low, v);
          picture.high = std::max(picture.high, v);
        }
      }
      // With no finite values at all, the range collapses to 0..0.
      if (picture.low > picture.high) picture.low = picture.high = 0.0;
    }
    picture.image = render::Image(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t at = std::size_t(y) * width + x;
        if (!present[t][at]) continue;
        const auto &v = values[t][at];
        render::Colour &pixel = picture.image.at(x, y);
        if (picture.mapping == "mask") {
          pixel = v[0] != 0 ? render::Colour{1, 1, 1} : render::Colour{0, 0, 0};
        } else if (picture.mapping == "colour") {
          pixel = {float(v[0]), float(v[1]), float(v[2])};
        } else {
          const double span = picture.high - picture.low;
          auto level = [&](double c) {
            // Maps low to 0 and high to 1. For example, with low 2, high 6 and value 3 the
            // fraction is 0.25, which gives byte 64. A flat range draws mid grey.
            return linearOfByte(span > 0 ? (c - picture.low) / span : 0.5);
          };
          pixel = {level(v[0]), level(v[1]), level(v[2])};
        }
      }
    }
    made.push_back(std::move(picture));
  }
  return made;
}

std::string nodePicturePath(const std::string &image, const std::string &node,
                            const std::string &output) {
  auto safe = [](std::string text) {
    for (char &c : text) {
      // Replaces reserved path characters, spaces and control characters with underscores so that
      // node and output names cannot form directories.
      if (std::string_view("<>:\"/\\|?* ").find(c) != std::string_view::npos ||
          static_cast<unsigned char>(c) < 0x20) {
        c = '_';
      }
    }
    return text;
  };
  const std::size_t nameStart = image.find_last_of("/\\") + 1;  // npos + 1 == 0
  std::size_t dot = image.rfind('.');
  // A dot that is in a directory name, or that starts the file name, is not an extension, so
  // nothing is cut. Otherwise "out/render.0001.exr" gives "out/render.0001.Noise.Alpha.png".
  if (dot == std::string::npos || dot <= nameStart) dot = image.size();
  return image.substr(0, dot) + "." + safe(node) + "." + safe(output) + ".png";
}

}  // namespace host::shading

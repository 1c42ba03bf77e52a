// Pictures of node outputs: beside a render, the value of chosen outputs of
// the global graph's nodes at every pixel, as images (`render --aov`).
#ifndef HOST_SHADING_NODE_PICTURES_H
#define HOST_SHADING_NODE_PICTURES_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/render/image.h"
#include "host/shading/module_hooks.h"

namespace host::shading {

// One output asked for: "NODE" (its first output) or "NODE.OUTPUT". A node
// whose own name holds a dot is found by its whole name first.
struct NodePictureRequest {
  std::string text;
};

// One finished picture of one frame.
struct NodePicture {
  std::string node, output;
  // "mask", "colour", "scalar", "vector".
  std::string mapping;
  // The values mapped to black and white (scalars and vectors; masks 0 and 1,
  // colours 0 and 1).
  double low = 0.0, high = 1.0;
  render::Image image;
};

// The scene's hooks (ModuleHooks) and, after each frame's samples while the
// frame is still open, one pass over the pixel centres that evaluates every
// requested output through the graph on the main thread: the render's own
// samples are left as they are. Pixels that meet nothing stay black.
//
// Values become pixels so: integer outputs are masks, 0 black and anything
// else white; colours are written as the render writes its image; scalars
// and vectors are normalised over the lowest and highest value (all
// components together) met in the frame, lowest black, highest white, the
// grey levels even steps of the file's bytes; a constant value is mid grey.
// Outputs that need the override's own sample (fed by Expose Surface) get no
// value outside the override's shading and show black.
class NodePictureHooks : public ModuleHooks {
 public:
  using Deliver = std::function<void(int frame, const std::vector<NodePicture> &pictures)>;

  NodePictureHooks(scene::Scene &scene, const render::RenderScene &renderScene, RecordLayout layout,
                   std::vector<NodePictureRequest> requests, Deliver deliver);

  // Makes the scene's instances (ModuleHooks::beforeRender), then finds each
  // requested output; throws std::invalid_argument naming the request when
  // the scene has no global graph, the node or the output does not exist, or
  // the output is a material.
  void beforeRender() override;
  void beforeFrame(const render::FrameInfo &frame) override;
  void afterFrame(const render::FrameInfo &frame) override;

  // The node and output name of each requested picture, found as
  // beforeRender finds them and throwing as it does; for checking where the
  // pictures will go before anything renders.
  std::vector<std::pair<std::string, std::string>> pictureNames() const;

 private:
  struct Target {
    const nodes::Output *output = nullptr;
    std::string node, name;
  };
  Target resolve(const NodePictureRequest &request) const;
  std::vector<NodePicture> pictures(const render::FrameInfo &frame) const;

  scene::Scene &scene_;
  const render::RenderScene &renderScene_;
  RecordLayout layout_;
  std::vector<NodePictureRequest> requests_;
  std::vector<Target> targets_;
  Deliver deliver_;
  BvhOcclusion occlusion_;
};

// A file name for a picture beside `image` ("out/shot.png", node "Mask",
// output "Out": "out/shot.Mask.Out.png"); characters a file name cannot hold
// become "_".
std::string nodePicturePath(const std::string &image, const std::string &node,
                            const std::string &output);

}  // namespace host::shading

#endif

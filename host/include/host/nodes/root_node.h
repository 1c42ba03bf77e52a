// The root of a node editor: the node whose inputs are the editor's result
// (a surface's channels, the global override's channels), standing for the
// object the editor was created with.
#ifndef HOST_NODES_ROOT_NODE_H
#define HOST_NODES_ROOT_NODE_H

#include <string>

#include <lwsdk/node.h>

#include "host/nodes/node.h"

namespace host::nodes {

// Has inputs only (added through "NodeEditorFuncs" addInput) and forwards
// the editor's render notifications and questions to the root callbacks.
// A callback left null has the host's default: no error, no flags, no
// preview, a black colour.
class RootNode final : public Node {
 public:
  // `callbacks` may be null; it is copied.
  RootNode(NodeEditor &editor, std::string name, const LWRootCallbacks *callbacks, void *data);

  Kind kind() const override { return Kind::Root; }
  const std::string &typeName() const override;
  // Input events of root inputs receive the root's data.
  void *eventData() const override { return data_; }
  // The root has no outputs, so nobody asks it for a value.
  void evaluate(LWNodalAccess *access, ValueRequest &request) const override {}

  LWError init(int mode) override;
  void cleanup() override;
  LWError newTime(LWFrame frame, LWTime time) override;

  // The object given when the editor was created.
  void *data() const { return data_; }
  unsigned int flags() const;
  int preview(int width, int height) const;
  // The colour the editor shows for the root at one sample.
  void colour(LWNodalAccess *access, double colour[3]) const;
  // Tells the root's object that its editor is gone.
  void destroyed() const;

 private:
  LWRootCallbacks callbacks_{};
  void *data_;
};

}  // namespace host::nodes

#endif

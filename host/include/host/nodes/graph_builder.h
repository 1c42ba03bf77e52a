// Builds a graph in one expression, for tests and for the host's own code:
//
//   GraphBuilder(editor)
//       .add("veskBoolLogic", "Logic")
//       .add(constantInt(5), "Five")
//       .connect("Five", "Out", "Logic", "A")
//       .connect("Logic", "Out", "Surface", "Override");
#ifndef HOST_NODES_GRAPH_BUILDER_H
#define HOST_NODES_GRAPH_BUILDER_H

#include <string>

#include "host/nodes/editor.h"

namespace host::nodes {

// Each step is the NodeEditor operation of the same meaning, so each throws
// GraphError as that one does, and each calls the editor's update callback.
class GraphBuilder {
 public:
  explicit GraphBuilder(NodeEditor &editor) : editor_(&editor) {}

  // A node of a module's "NodeHandler" server.
  GraphBuilder &add(const std::string &server, const std::string &name) {
    editor_->addModuleNode(server, name);
    return *this;
  }
  // A native node (constantInt(5), mixer(...), ...).
  GraphBuilder &add(const NativeRecipe &recipe, const std::string &name) {
    editor_->addNativeNode(recipe, name);
    return *this;
  }
  // The root is named by the editor's root name.
  GraphBuilder &connect(const std::string &fromNode, const std::string &output,
                        const std::string &toNode, const std::string &input) {
    editor_->connect(fromNode, output, toNode, input);
    return *this;
  }
  // A native node's setting.
  GraphBuilder &set(const std::string &node, const std::string &setting, const TypedValue &value) {
    editor_->set(node, setting, value);
    return *this;
  }

  NodeEditor &editor() const { return *editor_; }

 private:
  NodeEditor *editor_;
};

}  // namespace host::nodes

#endif

// libFuzzer target: a node graph read from any bytes, either encoding, into
// an editor that already holds a graph. A load that fails must leave that
// graph as it was and the reader at its level (unless the input itself is
// broken); a graph that loads must evaluate, and come back with the same
// connections through the writer in both encodings.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/blocks/load_state.h"
#include "host/blocks/save_state.h"
#include "host/nodes/graph_builder.h"
#include "host/nodes/node_system.h"
#include "host/shading/shading_nodes.h"

namespace {

using host::blocks::Encoding;
using host::blocks::LoadState;
using host::blocks::SaveState;
using namespace host::nodes;

NodeEditor &makeEditor(const char *title) {
  NodeEditor &editor = NodeSystem::instance().createEditor(title, "Surface");
  editor.addRootInput(NOT_COLOR, "Colour", nullptr);
  editor.addRootInput(NOT_SCALAR, "Value", nullptr);
  editor.addRootInput(NOT_INTEGER, "Override", nullptr);
  editor.addRootInput(NOT_MATERIAL, "Material", nullptr);
  return editor;
}

void resetGraph(NodeEditor &editor) {
  editor.clear();
  GraphBuilder(editor)
      .add(constantColour(1, 0, 0), "Held")
      .connect("Held", "Out", "Surface", "Colour");
}

void evaluateRoot(const NodeEditor &editor) {
  for (const auto &input : editor.root().inputs()) editor.evaluateRoot(input->name());
}

void checkRoundTrip(const NodeEditor &editor, NodeEditor &again, Encoding encoding) {
  SaveState save(encoding);
  if (!editor.save(*save.record()).empty()) std::abort();
  std::string bytes;
  if (!save.finish(bytes)) std::abort();
  LoadState load(bytes, "again");
  if (!again.load(*load.record()).empty()) std::abort();
  if (again.connections() != editor.connections()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The host defines the shading nodes as it starts; this target runs the
  // node system without one.
  static const bool shadingNodes = (host::shading::defineShadingNodes(), true);
  (void)shadingNodes;
  static NodeEditor &editor = makeEditor("fuzz");
  static NodeEditor &again = makeEditor("again");
  resetGraph(editor);
  NodeSystem::instance().clearLogs();

  LoadState load(std::string(reinterpret_cast<const char *>(data), size), "fuzz.graph");
  const std::vector<Connection> before = editor.connections();
  const std::string error = editor.load(*load.record());
  // A fault of the input stops the reader where it is; otherwise the graph
  // reader must leave every block it entered.
  if (!load.failed() && load.record()->depth(load.record()->readData) != 0) std::abort();
  if (!error.empty()) {
    if (editor.connections() != before || editor.nodes().size() != 1) std::abort();
    return 0;
  }
  evaluateRoot(editor);
  checkRoundTrip(editor, again, Encoding::Text);
  checkRoundTrip(editor, again, Encoding::Binary);
  return 0;
}

/*
 * Builds the scene-wide node graph: a channel group under a free name, a node editor rooted on
 * shaderRoot with one input per root-input declaration, and an update callback. When the graph
 * changes, the callback broadcasts ring event 1, which each GlobalShader turns into a change
 * notice. `readConnections` caches connection bits and bound inputs for samples to use.
 */
#include "override/global_graph.h"

#include <cstdio>

#include "override/shader_root.h"
#include "plexa/barrier.h"
#include "plexa/comring.h"
#include "service/shading_service.h"

namespace tessaline {

namespace {
// Every shader instance listens on the ring and tells the host that what
// depends on it changed.
void graphChanged(NodeEditorID, void *) {
  plexa::guarded("An exception occured in GlobalGraph::update():",
                 [] { plexa::sendRingMessage(kComRingTopic, 1, nullptr); });
}
}  // namespace

std::string freeChannelGroupName(const plexa::ChannelGroup &groups) {
  std::string candidate = kChannelGroupBase;
  // Example: with "tessaline" and "tessaline(0)" taken, the loop ends on "tessaline(1)".
  for (int counter = 0; groups.topLevelNameTaken(candidate.c_str()); ++counter) {
    char name[64];
    std::snprintf(name, sizeof name, "%s(%i)", kChannelGroupBase, counter);
    candidate = name;
  }
  return candidate;
}

GlobalGraph::GlobalGraph() {
  // The name is chosen before the group is created, so the name check cannot see this group
  // itself.
  group_.create(freeChannelGroupName(group_).c_str(), false);
  editor_ = std::make_unique<plexa::NodeEditor>(kGraphTitle, kGraphRootName, &shaderRoot());
  editor_->setChannelGroup(group_.id());
  editor_->setUpdate(&graphChanged, nullptr);
  for (int i = 0; i < kRootInputCount; ++i) {
    const RootInputDeclaration &input = kRootInputDeclarations[i];
    inputs_[i] = editor_->addInput(input.type, input.name, nullptr);
  }
}

void GlobalGraph::readConnections() {
  static_assert(kRootInputCount <= 32, "one bit per root input");
  std::uint32_t connected = 0;
  // Bit i is set when input i is connected. The mask is built locally and stored in one
  // assignment.
  for (int i = 0; i < kRootInputCount; ++i) {
    if (inputs_[i]->isConnected()) connected |= 1u << i;
    bound_[i] = inputs_[i]->bound();
  }
  connected_ = connected;
}

}  // namespace tessaline

#ifndef TESSALINE_OVERRIDE_GLOBAL_GRAPH_H
#define TESSALINE_OVERRIDE_GLOBAL_GRAPH_H

// The scene-wide node graph that the override applies to every surface.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "override/root_inputs.h"
#include "plexa/channel_group.h"
#include "plexa/node_editor.h"

namespace tessaline {

constexpr const char *kGraphTitle = "tessaline: Global Surface Override";
constexpr const char *kGraphRootName = "Surface";
constexpr const char *kChannelGroupBase = "tessaline";

// The scene-wide graph: a host node editor whose root stands for a surface,
// in a channel group of its own that stays in the scene after the graph goes.
class GlobalGraph {
 public:
  GlobalGraph();
  GlobalGraph(const GlobalGraph &) = delete;
  GlobalGraph &operator=(const GlobalGraph &) = delete;

  plexa::NodeEditor &editor() { return *editor_; }
  const plexa::NodeEditor &editor() const { return *editor_; }
  const plexa::LWNodeInput &input(RootInput which) const { return *inputs_[which]; }
  LWChanGroupID channelGroup() const { return group_.id(); }

  // Asks the host which root inputs have something connected, so that a
  // sample can skip the others without asking again. Called as a frame
  // begins, while no sample is shaded: connections do not change mid-frame.
  void readConnections();
  // As of the last readConnections.
  bool connected(RootInput which) const { return (connected_ >> which) & 1u; }
  bool anyConnected() const { return connected_ != 0; }
  // The input bound for evaluation as of the last readConnections, to be
  // called only when connected(which): what a sample calls, without asking
  // the input for its table and id each time.
  const plexa::BoundInput &boundInput(RootInput which) const { return bound_[which]; }

 private:
  plexa::ChannelGroup group_;
  std::unique_ptr<plexa::NodeEditor> editor_;
  RootInputs inputs_;
  std::uint32_t connected_ = 0;  // bit i: root input i
  std::array<plexa::BoundInput, kRootInputCount> bound_{};
};

// "tessaline", or the first of "tessaline(0)", "tessaline(1)", ... that no
// top-level channel group of the scene carries.
std::string freeChannelGroupName(const plexa::ChannelGroup &groups);

}  // namespace tessaline

#endif

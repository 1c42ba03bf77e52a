#include "override/shading_state.h"

#include <cstring>

#include "plexa/host_words.h"
#include "plexa/item_info.h"
#include "plexa/storeable.h"

namespace tessaline {

namespace {
constexpr const char *kMasterServer = "veskTessaline";
constexpr const char *kMasterClass = "MasterHandler";
}  // namespace

void GlobalShadingState::acquire() {
  if (!graph_) {
    users_ = 0;
    graph_ = std::make_unique<GlobalGraph>();
    lightGroup_ = std::make_unique<GlobalLightGroup>();
  }
  ++users_;
}

void GlobalShadingState::release() {
  if (users_ == 0) return;
  if (--users_ == 0) {
    activeThisFrame_ = false;
    initialized_ = 0;
    prepared_ = false;
    graph_.reset();
    lightGroup_.reset();
  }
}

void GlobalShadingState::reset() {
  graph_.reset();
  graph_ = std::make_unique<GlobalGraph>();
  activeThisFrame_ = false;
  prepared_ = false;
}

void GlobalShadingState::scanForMaster() {
  plexa::ItemInfo itemInfo;
  LWItemInfo *info = itemInfo.globalPtr();
  masterOff_ = true;
  if (!info) return;
  for (int index = 1;; ++index) {
    const char *name = info->server(LWITEM_NULL, kMasterClass, index);
    if (!name) return;
    if (std::strcmp(name, kMasterServer) == 0) {
      masterOff_ = (info->serverFlags(LWITEM_NULL, kMasterClass, index) & LWSRVF_DISABLED) != 0;
      return;
    }
  }
}

LWError GlobalShadingState::init(int mode) {
  // Every surface's shader instance begins the frame; the state they share
  // is prepared by the first.
  if (initialized_ > 0) {
    ++initialized_;
    return nullptr;
  }
  // The modelling program has no scene masters to look for.
  if (!plexa::isModeler()) scanForMaster();
  prepareFrame();
  const LWError error = graph_ ? graph_->editor().init(mode) : nullptr;
  if (!error) initialized_ = 1;
  prepared_ = false;
  return error;
}

void GlobalShadingState::prepareFrame() {
  if (graph_) graph_->readConnections();
  activeThisFrame_ = active();
}

void GlobalShadingState::cleanup() {
  prepared_ = false;
  // The last instance to end the frame cleans up (or any, when the calls do
  // not pair up with init's).
  if (initialized_ > 1) {
    --initialized_;
    return;
  }
  initialized_ = 0;
  if (graph_) graph_->editor().cleanup();
}

LWError GlobalShadingState::newTime(LWFrame frame, LWTime time) {
  // Each shader instance passes the same time on; the graph reads the
  // scene once for all of them.
  if (prepared_ && preparedFrame_ == frame && preparedTime_ == time) return nullptr;
  if (lightGroup_) lightGroup_->refresh();
  prepareFrame();
  const LWError error = graph_ ? graph_->editor().newTime(frame, time) : nullptr;
  prepared_ = !error && initialized_ > 0;
  preparedFrame_ = frame;
  preparedTime_ = time;
  return error;
}

short GlobalShadingState::getState() const {
  return graph_ ? graph_->editor().state() : 0;
}

void GlobalShadingState::setState(short state) {
  if (graph_) graph_->editor().setState(state);
  activeThisFrame_ = activeThisFrame_ && active();
}

void GlobalShadingState::openEditor() {
  if (graph_) graph_->editor().open();
}

LWError GlobalShadingState::loadGraph(const LWLoadState *state) {
  if (!graph_) return nullptr;
  plexa::LoadState wrapper(state);
  return graph_->editor().Load(wrapper);
}

LWError GlobalShadingState::saveGraph(const LWSaveState *state) {
  if (!graph_) return nullptr;
  plexa::SaveState wrapper(state);
  return graph_->editor().Save(wrapper);
}

}  // namespace tessaline

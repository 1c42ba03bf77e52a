#ifndef PLEXA_HANDLERS_H
#define PLEXA_HANDLERS_H

// The base classes of every handler kind the host creates.

#include <string>
#include <vector>

#include <lwsdk/handler.h>

#include "plexa/instance_update.h"
#include "plexa/item.h"
#include "plexa/node.h"
#include "plexa/server_declaration.h"
#include "plexa/storeable.h"
#include "plexa/xpanel_interface.h"

namespace plexa {

// Base of every handler the host creates. The host knows an instance by the
// pointer the create adaptor handed it; `hostInstance` keeps that pointer for
// calls back into the host, whatever base this part sits at.
class InstanceHandler : public virtual Storeable {
 public:
  explicit InstanceHandler(const char *hostClass = nullptr) : hostClassName_(hostClass) {}
  // Copies describe settings only: the host's pointer and class stay the
  // target's own.
  InstanceHandler(const InstanceHandler &other)
      : description_(other.description_), hostClassName_(other.hostClassName_) {}
  InstanceHandler &operator=(const InstanceHandler &other) {
    description_ = other.description_;
    return *this;
  }
  virtual ~InstanceHandler() = default;
  virtual const char *DescLn() { return description_.c_str(); }

  const char *hostClassName() const { return hostClassName_; }
  LWInstance hostInstance() const { return hostInstance_; }
  void setHostInstance(LWInstance instance) { hostInstance_ = instance; }
  // Tells the host that this instance's settings changed.
  void notifyChanged() const { instanceUpdate_(hostClassName_, hostInstance_); }

 protected:
  std::string description_;
  const char *hostClassName_;
  InstanceUpdate instanceUpdate_;

 private:
  LWInstance hostInstance_ = nullptr;
};

// Keeps the host informed of the scene items that the settings refer to.
class ItemHandler {
 public:
  ItemHandler() = default;
  // The tracked references belong to the instance that holds them: a copy
  // starts with none and an assignment keeps the target's own.
  ItemHandler(const ItemHandler &) {}
  ItemHandler &operator=(const ItemHandler &) { return *this; }
  virtual ~ItemHandler() = default;

  // Ids of the tracked items in order, then 0. Valid until the next call.
  virtual const LWItemID *UseItems();
  // Pairs (old, new) ended by an old id of 0; the first matching pair wins.
  virtual void ChangeID(const LWItemID *pairs);

 protected:
  void trackItem(LWItem &item) { trackedItems_.push_back(&item); }

 private:
  std::vector<LWItem *> trackedItems_;
  std::vector<LWItemID> usedIds_;
};

// Frame and time of the render in progress, as the host last announced them.
class RenderHandler {
 public:
  virtual ~RenderHandler() = default;
  virtual LWError Init(int mode);
  virtual void Cleanup() {}
  virtual LWError NewTime(LWFrame frame, LWTime time);

 protected:
  LWFrame frame_ = 0;
  LWTime time_ = 0.0;
  int renderMode_ = 0;
};

// A node of the host's node editor. The creation context is the node's id.
class NodeHandler : public InstanceHandler,
                    public virtual ItemHandler,
                    public virtual RenderHandler,
                    public LWNode {
 public:
  NodeHandler(void *priv, void *context)
      : InstanceHandler(LWNODE_HCLASS), LWNode(static_cast<NodeID>(context)) {}

  // Event codes 0 and 2 (connect, disconnect) change what the node shows.
  virtual int InputEvent(NodeInputID input, int event);
  virtual void Evaluate(LWNodalAccess *access, NodeOutputID output, NodeValue value) {}
  virtual void customPreview(int width, int height) {}
};

// A node with a panel. Panels show values only for unconnected inputs, so a
// connection change refreshes the panel first.
class XPanelNodeHandler : public NodeHandler, public XPanelInterface {
 public:
  using NodeHandler::NodeHandler;
  int InputEvent(NodeInputID input, int event) override;
  void ChangeNotify(LWXPanelID panel, std::uint32_t controlId, std::uint32_t valueId,
                    int event) override;
};

class MasterHandler : public InstanceHandler, public ItemHandler {
 public:
  MasterHandler(void *priv, void *context) : InstanceHandler(LWMASTER_HCLASS) {}
  virtual double Event(const LWMasterAccess *access) { return 0.0; }
  virtual unsigned int Flags() { return 0; }
};

class ShaderHandler : public InstanceHandler, public ItemHandler, public RenderHandler {
 public:
  ShaderHandler(void *priv, void *context) : InstanceHandler(LWSHADER_HCLASS) {}
  // Runs on render threads, many at once: reads settings only.
  virtual void Evaluate(LWShaderAccess *access) = 0;
  virtual unsigned int Flags() { return 0; }
};

class XPanelMasterHandler : public MasterHandler, public XPanelInterface {
 public:
  using MasterHandler::MasterHandler;
};

class XPanelShaderHandler : public ShaderHandler, public XPanelInterface {
 public:
  using ShaderHandler::ShaderHandler;
};

// A one-shot command: built for one activation around the host's command
// record, run once.
class LayoutGenericHandler {
 public:
  explicit LayoutGenericHandler(LWLayoutGeneric *local) : local_(local) {}
  virtual ~LayoutGenericHandler() = default;
  virtual int Activate() = 0;

 protected:
  LWLayoutGeneric *local_;
};

}  // namespace plexa

#endif

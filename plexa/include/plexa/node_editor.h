#ifndef PLEXA_NODE_EDITOR_H
#define PLEXA_NODE_EDITOR_H

// Node editors the module creates and owns, and what stands behind their root.

#include <lwsdk/node.h>

#include "plexa/global.h"
#include "plexa/node.h"
#include "plexa/storeable.h"

namespace plexa {

template <>
struct GlobalName<LWNodeEditorFuncs> {
  static constexpr const char *value = LWNODEEDITORFUNCS_GLOBAL;
};

// What stands behind an editor's root. The defaults answer as a root with
// nothing to say; a class overrides what it needs.
class RootNode {
 public:
  virtual LWError init(int mode) { return nullptr; }
  virtual LWError newTime(LWFrame frame, LWTime time) { return nullptr; }
  virtual void cleanup() {}
  virtual unsigned int flags() { return 0; }
  virtual int preview(int width, int height) { return 0; }
  virtual void colour(LWNodalAccess *access, double colour[3]) {}
  virtual void destroyed() {}
  virtual ~RootNode() = default;

  // The callbacks handed to the host; each forwards to the root object.
  static const LWRootCallbacks callbacks;
};

// A host node editor the program creates and owns: a graph with its root.
class NodeEditor : public GlobalBase<LWNodeEditorFuncs>, public Storeable, public NodeInputHelper {
 public:
  NodeEditor(const char *title, const char *rootName, RootNode *root);
  ~NodeEditor() override;
  NodeEditor(const NodeEditor &) = delete;
  NodeEditor &operator=(const NodeEditor &) = delete;

  NodeEditorID id() const { return id_; }

  // A root input; it goes with the editor.
  std::unique_ptr<LWNodeInput> addInput(ConnectionType type, const char *name,
                                        NodeInputEvent *event) override;
  void setUpdate(NodeEditorUpdate *update, void *userData) const;
  void setChannelGroup(LWChanGroupID group) const;
  LWError init(int mode) const;
  void cleanup() const;
  LWError newTime(LWFrame frame, LWTime time) const;
  short state() const;
  void setState(short state) const;
  void open() const;

  LWError Load(LoadState &state) override;
  LWError Save(SaveState &state) override;

 private:
  NodeEditorID id_ = nullptr;
  bool ownsEditor_ = false;
};

}  // namespace plexa

#endif

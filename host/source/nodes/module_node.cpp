/*
 * Hosts a node that a loaded module provides. create() finds the module that offers the server
 * name, activates it so that it fills this node's function tables, and then asks it for an
 * instance, throwing GraphError at whichever step fails. Later calls go to that instance through
 * the tables: evaluation, the render init, newTime and cleanup, copy, save and load, item use, ID
 * changes and description. Each call is skipped when the module left its function null, and most
 * are noted in CallbackTrace first. The destructor hands the instance to the module's destroy
 * function.
 */
#include "host/nodes/module_node.h"

#include "host/callback_trace.h"
#include "host/loaded_modules.h"
#include "host/nodes/editor.h"
#include "host/nodes/graph_error.h"
#include "host/suggest.h"

namespace host::nodes {
namespace {

// A null LWError becomes "", which callers treat as success.
std::string text(LWError error) {
  return error ? error : "";
}

}  // namespace

std::unique_ptr<ModuleNode> ModuleNode::create(NodeEditor &editor, std::string name,
                                               const std::string &server) {
  const LoadedModules &loaded = LoadedModules::instance();
  const ModuleFile *module = loaded.offering(LWNODE_HCLASS, server);
  if (!module) {
    throw GraphError(editor.describe() + ": no loaded module offers the node \"" + server + "\"" +
                     didYouMean(server, loaded.serverNames(LWNODE_HCLASS)));
  }
  std::unique_ptr<ModuleNode> node(new ModuleNode(editor, std::move(name), *module, server));
  // Activation must come first, because it fills the tables that instantiate() calls through. If
  // either step throws, node frees the object and the destructor skips destroy, since instance_ is
  // still null.
  node->activate();
  node->instantiate();
  return node;
}

ModuleNode::ModuleNode(NodeEditor &editor, std::string name, const ModuleFile &module,
                       std::string server)
    : Node(editor, std::move(name)), module_(&module), server_(std::move(server)) {
  // The handler points at this node's own tables, so activation fills them in place for this node
  // alone.
  handler_.inst = &instanceFuncs_;
  handler_.item = &itemFuncs_;
  handler_.rend = &renderFuncs_;
}

ModuleNode::~ModuleNode() {
  // instance_ is non-null only after instantiate() succeeded.
  if (instance_ && instanceFuncs_.destroy) {
    CallbackTrace::note("destroy", traceName());
    instanceFuncs_.destroy(instance_);
  }
}

void ModuleNode::activate() {
  int result = module_->activate(LWNODE_HCLASS, server_, LWNODE_VERSION, &handler_);
  if (result != AFUNC_OK) {
    throw GraphError(editor().describe() + ": activating the node \"" + server_ +
                     "\" failed with result " + std::to_string(result));
  }
}

void ModuleNode::instantiate() {
  LWError error = nullptr;
  if (instanceFuncs_.create) {
    CallbackTrace::note("create", traceName(), "in " + editor().describe());
    instance_ = instanceFuncs_.create(instanceFuncs_.priv, id(), &error);
  }
  // A missing create function and a create that returns null both end here.
  if (!instance_) {
    throw GraphError(editor().describe() + ": the node \"" + server_ + "\" created no instance" +
                     (error ? std::string(": ") + error : ""));
  }
}

void ModuleNode::evaluate(LWNodalAccess *access, ValueRequest &request) const {
  // Without an evaluate function the request is left untouched.
  if (handler_.evaluate) {
    handler_.evaluate(instance_, access, request.output().id(), request.handle());
  }
}

LWError ModuleNode::init(int mode) {
  if (!renderFuncs_.init) return nullptr;
  CallbackTrace::note("init", traceName(), "mode " + std::to_string(mode));
  return renderFuncs_.init(instance_, mode);
}

void ModuleNode::cleanup() {
  if (!renderFuncs_.cleanup) return;
  CallbackTrace::note("cleanup", traceName());
  renderFuncs_.cleanup(instance_);
}

LWError ModuleNode::newTime(LWFrame frame, LWTime time) {
  if (!renderFuncs_.newTime) return nullptr;
  CallbackTrace::note("newTime", traceName(), "frame " + std::to_string(frame));
  return renderFuncs_.newTime(instance_, frame, time);
}

std::string ModuleNode::copyFrom(const ModuleNode &source) {
  // Copying works only between nodes of the same server. A module with no copy function counts as
  // a success that copies nothing.
  if (source.server_ != server_) {
    return "cannot copy a \"" + source.server_ + "\" node into a \"" + server_ + "\" node";
  }
  if (!instanceFuncs_.copy) return "";
  CallbackTrace::note("copy", traceName(), "from " + source.traceName());
  return text(instanceFuncs_.copy(instance_, source.instance_));
}

std::string ModuleNode::save(const LWSaveState &state) const {
  if (!instanceFuncs_.save) return "";
  CallbackTrace::note("save", traceName());
  return text(instanceFuncs_.save(instance_, &state));
}

std::string ModuleNode::load(const LWLoadState &state) {
  if (!instanceFuncs_.load) return "";
  CallbackTrace::note("load", traceName());
  return text(instanceFuncs_.load(instance_, &state));
}

const LWItemID *ModuleNode::useItems() const {
  if (!itemFuncs_.useItems) return nullptr;
  const LWItemID *items = itemFuncs_.useItems(instance_);
  // The item list is formatted only when tracing is on, so no text is built otherwise.
  if (CallbackTrace::on())
    CallbackTrace::note("useItems", traceName(), CallbackTrace::items(items));
  return items;
}

void ModuleNode::changeIds(const LWItemID *pairs) {
  // Null pairs and a missing changeID function both do nothing.
  if (!itemFuncs_.changeID || !pairs) return;
  if (CallbackTrace::on())
    CallbackTrace::note("changeID", traceName(), CallbackTrace::pairs(pairs));
  itemFuncs_.changeID(instance_, pairs);
}

std::string ModuleNode::traceName() const {
  return server_ + " \"" + name() + "\"";
}

std::string ModuleNode::description() const {
  return instanceFuncs_.descln ? text(instanceFuncs_.descln(instance_)) : "";
}

}  // namespace host::nodes

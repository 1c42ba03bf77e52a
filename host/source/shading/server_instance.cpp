/*
 * Wraps one server of a loaded module, named by class and server name. The constructor finds the
 * module that offers it, and start() activates the server with a handler record before asking its
 * create callback for an instance. The other methods forward load, save, description, item and
 * copy calls to that instance through the callback tables, and each one checks its callback first,
 * returning empty or doing nothing when the server left it unset. Most forwarded calls are noted
 * in CallbackTrace, and the destructor destroys the instance only when create gave one.
 */
#include "host/shading/server_instance.h"

#include "block_io.h"
#include "host/callback_trace.h"
#include "host/loaded_modules.h"

namespace host::shading {
namespace {

// Turns a server's error, which is null on success, into text, so an empty result means no error.
std::string text(LWError error) {
  return error ? error : "";
}

}  // namespace

ServerInstance::ServerInstance(std::string className, std::string server)
    : className_(std::move(className)), server_(std::move(server)) {
  module_ = LoadedModules::instance().offering(className_, server_);
  // Throwing here means no ServerInstance exists without a module, so module_ is never null in the
  // other methods.
  if (!module_) throw InstanceError("no loaded module offers " + describe());
}

ServerInstance::~ServerInstance() {
  // instance_ stays null when start was never called or create failed, and then nothing is
  // destroyed.
  if (instance_ && instanceFuncs_.destroy) {
    CallbackTrace::note("destroy", describe());
    instanceFuncs_.destroy(instance_);
  }
}

std::string ServerInstance::describe() const {
  return className_ + " " + server_;
}

void ServerInstance::start(int version, void *handlerRecord, void *context) {
  const int result = module_->activate(className_, server_, version, handlerRecord);
  // A failed activation throws before create is reached, so instance_ stays null and the
  // destructor skips destroy.
  if (result != AFUNC_OK) {
    throw InstanceError("activating " + describe() + " (version " + std::to_string(version) +
                        ") failed with result " + std::to_string(result));
  }
  if (!instanceFuncs_.create) throw InstanceError(describe() + " gave no create callback");
  LWError error = nullptr;
  CallbackTrace::note("create", describe());
  instance_ = instanceFuncs_.create(instanceFuncs_.priv, context, &error);
  // The server may set error while returning null, and its text is appended only when it did.
  if (!instance_) {
    throw InstanceError(describe() + " created no instance" +
                        (error ? std::string(": ") + error : std::string()));
  }
}

std::string ServerInstance::load(const std::vector<blocks::Block> &data,
                                 std::vector<std::string> *problems,
                                 std::vector<std::string> *passedOver) {
  // A server without a load callback reads nothing and reports no error; otherwise readBlocks
  // fills problems and passedOver as it reads.
  if (!instanceFuncs_.load) return {};
  CallbackTrace::note("load", describe());
  return readBlocks(
      data, describe(),
      [&](const LWLoadState &state) { return text(instanceFuncs_.load(instance_, &state)); },
      problems, passedOver);
}

std::string ServerInstance::save(std::vector<blocks::Block> &data) const {
  if (!instanceFuncs_.save) return {};
  CallbackTrace::note("save", describe());
  return writeBlocks(
      data, [&](const LWSaveState &state) { return text(instanceFuncs_.save(instance_, &state)); });
}

std::string ServerInstance::description() const {
  return instanceFuncs_.descln ? text(instanceFuncs_.descln(instance_)) : "";
}

const LWItemID *ServerInstance::useItems() const {
  if (!itemFuncs_.useItems) return nullptr;
  const LWItemID *items = itemFuncs_.useItems(instance_);
  if (CallbackTrace::on()) CallbackTrace::note("useItems", describe(), CallbackTrace::items(items));
  return items;
}

void ServerInstance::changeIds(const LWItemID *pairs) {
  // A null pairs list is ignored, just as a missing callback is.
  if (!itemFuncs_.changeID || !pairs) return;
  if (CallbackTrace::on()) CallbackTrace::note("changeID", describe(), CallbackTrace::pairs(pairs));
  itemFuncs_.changeID(instance_, pairs);
}

std::string ServerInstance::copyFrom(const ServerInstance &source) {
  // Copying works only between the same class and server; otherwise the error text is returned and
  // the server is never called.
  if (source.server_ != server_ || source.className_ != className_) {
    return "cannot copy " + source.describe() + " into " + describe();
  }
  if (!instanceFuncs_.copy) return {};
  CallbackTrace::note("copy", describe());
  return text(instanceFuncs_.copy(instance_, source.instance_));
}

}  // namespace host::shading

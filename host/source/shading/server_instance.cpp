#include "host/shading/server_instance.h"

#include "block_io.h"
#include "host/loaded_modules.h"

namespace host::shading {
namespace {

std::string text(LWError error) {
  return error ? error : "";
}

}  // namespace

ServerInstance::ServerInstance(std::string className, std::string server)
    : className_(std::move(className)), server_(std::move(server)) {
  module_ = LoadedModules::instance().offering(className_, server_);
  if (!module_) throw InstanceError("no loaded module offers " + describe());
}

ServerInstance::~ServerInstance() {
  if (instance_ && instanceFuncs_.destroy) instanceFuncs_.destroy(instance_);
}

std::string ServerInstance::describe() const {
  return className_ + " " + server_;
}

void ServerInstance::start(int version, void *handlerRecord, void *context) {
  const int result = module_->activate(className_, server_, version, handlerRecord);
  if (result != AFUNC_OK) {
    throw InstanceError("activating " + describe() + " (version " + std::to_string(version) +
                        ") failed with result " + std::to_string(result));
  }
  if (!instanceFuncs_.create) throw InstanceError(describe() + " gave no create callback");
  LWError error = nullptr;
  instance_ = instanceFuncs_.create(instanceFuncs_.priv, context, &error);
  if (!instance_) {
    throw InstanceError(describe() + " created no instance" +
                        (error ? std::string(": ") + error : std::string()));
  }
}

std::string ServerInstance::load(const std::vector<blocks::Block> &data,
                                 std::vector<std::string> *problems) {
  if (!instanceFuncs_.load) return {};
  return readBlocks(
      data, describe(),
      [&](const LWLoadState &state) { return text(instanceFuncs_.load(instance_, &state)); },
      problems);
}

std::string ServerInstance::save(std::vector<blocks::Block> &data) const {
  if (!instanceFuncs_.save) return {};
  return writeBlocks(
      data, [&](const LWSaveState &state) { return text(instanceFuncs_.save(instance_, &state)); });
}

std::string ServerInstance::description() const {
  return instanceFuncs_.descln ? text(instanceFuncs_.descln(instance_)) : "";
}

}  // namespace host::shading

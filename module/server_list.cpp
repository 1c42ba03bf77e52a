// Every server of the module, registered in the order the host lists them,
// with the module's other load-time set-up in its place among them.
#include <string>

#include "lighting/global_light_group_node.h"
#include "lighting/light_group_node.h"
#include "module/load_status.h"
#include "override/global_shader.h"
#include "override/global_shader_master.h"
#include "override/settings_command.h"
#include "plexa/registry.h"
#include "selection/filter_node.h"
#include "selection/logic_node.h"
#include "service/shading_service.h"
#include "service/slots.h"
#include "surfacedata/comment_node.h"
#include "surfacedata/surface_node.h"

namespace tessaline {
namespace {

using plexa::ServerRegistry;

// Every server's tags carry it.
constexpr const char *kProduct = "vesk tessaline";

struct ModuleLoad {
  std::string failure;

  ModuleLoad() {
    try {
      registerAll(ServerRegistry::module());
    } catch (const std::exception &e) {
      failure = e.what();
    }
  }

  // One line per server, in the order the host lists them; a server's
  // names and tags are declared beside its class.
  void registerAll(ServerRegistry &registry) {
    registry.setProduct(kProduct);
    plexa::registerNode<FilterNode>(registry);
    plexa::registerNode<GetIntegerComment>(registry);
    plexa::registerNode<GetVectorComment>(registry);
    plexa::registerNode<GetColourComment>(registry);
    plexa::registerNode<GetScalarComment>(registry);
    plexa::registerNode<GlobalLightGroupNode>(registry);
    plexa::registerLayoutGeneric<OpenSettingsUI>(registry);
    plexa::registerMaster<GlobalShaderMaster>(registry);
    plexa::registerShader<GlobalShader>(registry);

    slots::allocateGlobalLightRestriction();
    slots::allocateLightGroupRestriction();

    plexa::registerNode<LightGroupNode>(registry);
    plexa::registerNode<LogicNode>(registry);

    slots::allocateCurrentSample();

    plexa::registerGlobal(registry, kShadingServiceServer, &activateShadingService);
    plexa::registerNode<SurfaceNode>(registry);
  }
};

ModuleLoad &moduleLoad() {
  static ModuleLoad load;
  return load;
}

// Runs the registrations while the module's static data is initialised,
// before the host calls startup.
const ModuleLoad &loadedAtStart = moduleLoad();

}  // namespace

const char *loadFailure() {
  const std::string &failure = moduleLoad().failure;
  return failure.empty() ? nullptr : failure.c_str();
}

}  // namespace tessaline

// Every server of the module, registered in the order the host lists them,
// with the module's other load-time set-up in its place among them.
#include <cstdint>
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

constexpr const char *kProduct = "vesk tessaline";

// The servers' tag lists: one row each, in the order of Server, and the tags
// of a row in the order the host reads them. The entries a row leaves out are
// the empty one that ends the list. Static and writable, as the host's record
// layout has them.
enum Server {
  kFilter,
  kBoolLogic,
  kIntegerComment,
  kVectorComment,
  kColourComment,
  kScalarComment,
  kGlobalLightGroup,
  kLightGroup,
  kSettings,
  kMaster,
  kShader,
  kExposeSurface,
  kService,
  kServerCount
};
constexpr int kMostTags = 4;
constexpr std::uint32_t kName = SRVTAG_USERNAME, kMaker = SRVTAG_PRODUCT, kGroup = SRVTAG_NODEGROUP,
                        kCommands = SRVTAG_CMDGROUP, kAbout = SRVTAG_DESCRIPTION;

// clang-format off
ServerTagInfo tags[kServerCount][kMostTags + 1] = {
    {{"Filter", kName},              {kProduct, kMaker}, {"vesk/Selection", kGroup}},
    {{"Boolean Logic", kName},       {kProduct, kMaker}, {"vesk/Boolean", kGroup}},
    {{"Get Integer Comment", kName}, {kProduct, kMaker}, {"vesk/Tools", kGroup}},
    {{"Get Vector Comment", kName},  {kProduct, kMaker}, {"vesk/Tools", kGroup}},
    {{"Get Colour Comment", kName},  {kProduct, kMaker}, {"vesk/Tools", kGroup}},
    {{"Get Scalar Comment", kName},  {kProduct, kMaker}, {"vesk/Tools", kGroup}},
    {{"Global Light Group", kName},  {kProduct, kMaker}, {"vesk/Selection", kGroup}},
    {{"Light Group", kName},         {kProduct, kMaker}, {"vesk/Selection", kGroup}},
    {{"vesk tessaline...", kName},   {kProduct, kMaker}, {"vesk", kCommands},
     {"Global shading override", kAbout}},
    {{kProduct, kName},              {kProduct, kMaker}},
    {{kProduct, kName},              {kProduct, kMaker}},
    {{"Expose Surface", kName},      {kProduct, kMaker}, {"vesk/tessaline(only!)", kGroup}},
    // The service lists its product first.
    {{kProduct, kMaker},             {kProduct, kName}},
};
// clang-format on

struct ModuleLoad {
  std::string failure;

  ModuleLoad() {
    try {
      registerAll(ServerRegistry::module());
    } catch (const std::exception &e) {
      failure = e.what();
    }
  }

  void registerAll(ServerRegistry &registry) {
    plexa::registerNode<FilterNode>(registry, "veskFilter", tags[kFilter]);
    plexa::registerNode<GetIntegerComment>(registry, kIntegerCommentKind.serverName,
                                           tags[kIntegerComment]);
    plexa::registerNode<GetVectorComment>(registry, kVectorCommentKind.serverName,
                                          tags[kVectorComment]);
    plexa::registerNode<GetColourComment>(registry, kColourCommentKind.serverName,
                                          tags[kColourComment]);
    plexa::registerNode<GetScalarComment>(registry, kScalarCommentKind.serverName,
                                          tags[kScalarComment]);
    plexa::registerNode<GlobalLightGroupNode>(registry, "veskGlobalLightGroup",
                                              tags[kGlobalLightGroup]);
    plexa::registerLayoutGeneric<OpenSettingsUI>(registry, "veskTessaline", tags[kSettings]);
    plexa::registerMaster<GlobalShaderMaster>(registry, "veskTessaline", tags[kMaster]);
    plexa::registerShader<GlobalShader>(registry, "veskTessaline", tags[kShader]);

    slots::allocateGlobalLightRestriction();
    slots::allocateLightGroupRestriction();

    plexa::registerNode<LightGroupNode>(registry, "veskLightGroup", tags[kLightGroup]);
    plexa::registerNode<LogicNode>(registry, "veskBoolLogic", tags[kBoolLogic]);

    slots::allocateCurrentSample();

    registry.add(LWGLOBALSRV_CLASS, kServiceName, &activateShadingService, tags[kService]);
    plexa::registerNode<SurfaceNode>(registry, "veskExposeSurface", tags[kExposeSurface]);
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

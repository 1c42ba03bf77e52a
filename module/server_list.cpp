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

constexpr const char *kProduct = "vesk tessaline";

// Tag lists, in the order the host reads them. Static and writable, as the
// host's record layout has them.
ServerTagInfo filterTags[] = {{"Filter", SRVTAG_USERNAME},
                              {kProduct, SRVTAG_PRODUCT},
                              {"vesk/Selection", SRVTAG_NODEGROUP},
                              {nullptr, 0}};
ServerTagInfo boolLogicTags[] = {{"Boolean Logic", SRVTAG_USERNAME},
                                 {kProduct, SRVTAG_PRODUCT},
                                 {"vesk/Boolean", SRVTAG_NODEGROUP},
                                 {nullptr, 0}};
ServerTagInfo integerCommentTags[] = {{"Get Integer Comment", SRVTAG_USERNAME},
                                      {kProduct, SRVTAG_PRODUCT},
                                      {"vesk/Tools", SRVTAG_NODEGROUP},
                                      {nullptr, 0}};
ServerTagInfo vectorCommentTags[] = {{"Get Vector Comment", SRVTAG_USERNAME},
                                     {kProduct, SRVTAG_PRODUCT},
                                     {"vesk/Tools", SRVTAG_NODEGROUP},
                                     {nullptr, 0}};
ServerTagInfo colourCommentTags[] = {{"Get Colour Comment", SRVTAG_USERNAME},
                                     {kProduct, SRVTAG_PRODUCT},
                                     {"vesk/Tools", SRVTAG_NODEGROUP},
                                     {nullptr, 0}};
ServerTagInfo scalarCommentTags[] = {{"Get Scalar Comment", SRVTAG_USERNAME},
                                     {kProduct, SRVTAG_PRODUCT},
                                     {"vesk/Tools", SRVTAG_NODEGROUP},
                                     {nullptr, 0}};
ServerTagInfo globalLightGroupTags[] = {{"Global Light Group", SRVTAG_USERNAME},
                                        {kProduct, SRVTAG_PRODUCT},
                                        {"vesk/Selection", SRVTAG_NODEGROUP},
                                        {nullptr, 0}};
ServerTagInfo lightGroupTags[] = {{"Light Group", SRVTAG_USERNAME},
                                  {kProduct, SRVTAG_PRODUCT},
                                  {"vesk/Selection", SRVTAG_NODEGROUP},
                                  {nullptr, 0}};
ServerTagInfo settingsTags[] = {{"vesk tessaline...", SRVTAG_USERNAME},
                                {kProduct, SRVTAG_PRODUCT},
                                {"vesk", SRVTAG_CMDGROUP},
                                {"Global shading override", SRVTAG_DESCRIPTION},
                                {nullptr, 0}};
ServerTagInfo masterTags[] = {
    {kProduct, SRVTAG_USERNAME}, {kProduct, SRVTAG_PRODUCT}, {nullptr, 0}};
ServerTagInfo shaderTags[] = {
    {kProduct, SRVTAG_USERNAME}, {kProduct, SRVTAG_PRODUCT}, {nullptr, 0}};
ServerTagInfo exposeSurfaceTags[] = {{"Expose Surface", SRVTAG_USERNAME},
                                     {kProduct, SRVTAG_PRODUCT},
                                     {"vesk/tessaline(only!)", SRVTAG_NODEGROUP},
                                     {nullptr, 0}};
ServerTagInfo serviceTags[] = {
    {kProduct, SRVTAG_PRODUCT}, {kProduct, SRVTAG_USERNAME}, {nullptr, 0}};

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
    plexa::registerNode<FilterNode>(registry, "veskFilter", filterTags);
    plexa::registerNode<GetIntegerComment>(registry, kIntegerCommentKind.serverName,
                                           integerCommentTags);
    plexa::registerNode<GetVectorComment>(registry, kVectorCommentKind.serverName,
                                          vectorCommentTags);
    plexa::registerNode<GetColourComment>(registry, kColourCommentKind.serverName,
                                          colourCommentTags);
    plexa::registerNode<GetScalarComment>(registry, kScalarCommentKind.serverName,
                                          scalarCommentTags);
    plexa::registerNode<GlobalLightGroupNode>(registry, "veskGlobalLightGroup",
                                              globalLightGroupTags);
    plexa::registerLayoutGeneric<OpenSettingsUI>(registry, "veskTessaline", settingsTags);
    plexa::registerMaster<GlobalShaderMaster>(registry, "veskTessaline", masterTags);
    plexa::registerShader<GlobalShader>(registry, "veskTessaline", shaderTags);

    slots::allocateGlobalLightRestriction();
    slots::allocateLightGroupRestriction();

    plexa::registerNode<LightGroupNode>(registry, "veskLightGroup", lightGroupTags);
    plexa::registerNode<LogicNode>(registry, "veskBoolLogic", boolLogicTags);

    slots::allocateCurrentSample();

    registry.add(LWGLOBALSRV_CLASS, kServiceName, &activateShadingService, serviceTags);
    plexa::registerNode<SurfaceNode>(registry, "veskExposeSurface", exposeSurfaceTags);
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

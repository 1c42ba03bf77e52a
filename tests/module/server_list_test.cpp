// The module file as the host lists it: every server in the one order the
// application shows them in, with its user name and menu group.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/module_file.h>
#include <host/paths.h>

namespace {

struct Row {
  const char *className;
  const char *name;
  const char *userName;
  const char *group;  // the node menu group; null for none
};

const Row kServers[] = {
    {"NodeHandler", "veskFilter", "Filter", "vesk/Selection"},
    {"NodeInterface", "veskFilter", "Filter", "vesk/Selection"},
    {"NodeHandler", "veskGetIntegerComment", "Get Integer Comment", "vesk/Tools"},
    {"NodeInterface", "veskGetIntegerComment", "Get Integer Comment", "vesk/Tools"},
    {"NodeHandler", "veskGetVectorComment", "Get Vector Comment", "vesk/Tools"},
    {"NodeInterface", "veskGetVectorComment", "Get Vector Comment", "vesk/Tools"},
    {"NodeHandler", "veskGetColourComment", "Get Colour Comment", "vesk/Tools"},
    {"NodeInterface", "veskGetColourComment", "Get Colour Comment", "vesk/Tools"},
    {"NodeHandler", "veskGetScalarComment", "Get Scalar Comment", "vesk/Tools"},
    {"NodeInterface", "veskGetScalarComment", "Get Scalar Comment", "vesk/Tools"},
    {"NodeHandler", "veskGlobalLightGroup", "Global Light Group", "vesk/Selection"},
    {"NodeInterface", "veskGlobalLightGroup", "Global Light Group", "vesk/Selection"},
    {"LayoutGeneric", "veskTessaline", "vesk tessaline...", nullptr},
    {"MasterHandler", "veskTessaline", "vesk tessaline", nullptr},
    {"MasterInterface", "veskTessaline", "vesk tessaline", nullptr},
    {"ShaderHandler", "veskTessaline", "vesk tessaline", nullptr},
    {"ShaderInterface", "veskTessaline", "vesk tessaline", nullptr},
    {"NodeHandler", "veskLightGroup", "Light Group", "vesk/Selection"},
    {"NodeInterface", "veskLightGroup", "Light Group", "vesk/Selection"},
    {"NodeHandler", "veskBoolLogic", "Boolean Logic", "vesk/Boolean"},
    {"NodeInterface", "veskBoolLogic", "Boolean Logic", "vesk/Boolean"},
    {"Global", "veskTessalineServices", "vesk tessaline", nullptr},
    {"NodeHandler", "veskExposeSurface", "Expose Surface", "vesk/tessaline(only!)"},
    {"NodeInterface", "veskExposeSurface", "Expose Surface", "vesk/tessaline(only!)"},
};

TEST(ServerList, TheModuleListsEveryServerInItsOrder) {
  host::Host::instance().reset();
  const host::ModuleFile module(host::defaultModulePath().string());
  const std::vector<host::ServerInfo> &servers = module.servers();
  ASSERT_EQ(servers.size(), std::size(kServers));
  for (std::size_t i = 0; i < servers.size(); ++i) {
    const Row &row = kServers[i];
    const host::ServerInfo &server = servers[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + row.className + " " + row.name);
    EXPECT_EQ(server.className, row.className);
    EXPECT_EQ(server.name, row.name);
    EXPECT_EQ(server.userName(), std::optional<std::string>(row.userName));
    std::optional<std::string> group;
    std::optional<std::string> product;
    for (const host::ServerTag &tag : server.tags) {
      if (tag.number == SRVTAG_NODEGROUP) group = tag.text;
      if (tag.number == SRVTAG_PRODUCT) product = tag.text;
    }
    EXPECT_EQ(group, row.group ? std::optional<std::string>(row.group) : std::nullopt);
    EXPECT_EQ(product, std::optional<std::string>("vesk tessaline"));
  }
}

}  // namespace

// The module file as the host lists it. The list itself (order, names, tags)
// is compared whole with tests/fixtures/module-output.txt by the
// module_output test; these are the rules every server of it keeps, so that
// a new server that breaks one is named here.
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/module_file.h>
#include <host/paths.h>

namespace {

std::vector<host::ServerInfo> moduleServers() {
  host::Host::instance().reset();
  const host::ModuleFile module(host::defaultModulePath().string());
  return module.servers();
}

std::optional<std::string> tagText(const host::ServerInfo &server, std::uint32_t number) {
  for (const host::ServerTag &tag : server.tags) {
    if (tag.number == number) return tag.text;
  }
  return std::nullopt;
}

TEST(ServerList, EveryServerIsNamedAndTaggedAsTheApplicationShowsIt) {
  const std::vector<host::ServerInfo> servers = moduleServers();
  ASSERT_FALSE(servers.empty());
  // The handler classes whose interface record must follow them.
  const std::map<std::string, std::string> interfaceOf = {{"NodeHandler", "NodeInterface"},
                                                          {"MasterHandler", "MasterInterface"},
                                                          {"ShaderHandler", "ShaderInterface"}};
  std::set<std::string> seen;
  for (std::size_t i = 0; i < servers.size(); ++i) {
    const host::ServerInfo &server = servers[i];
    SCOPED_TRACE(std::to_string(i + 1) + " " + server.className + " " + server.name);
    EXPECT_EQ(server.name.rfind("vesk", 0), 0u) << "every server name starts with vesk";
    EXPECT_TRUE(seen.insert(server.className + " " + server.name).second) << "listed twice";
    EXPECT_TRUE(server.userName().has_value() && !server.userName()->empty());
    EXPECT_EQ(tagText(server, SRVTAG_PRODUCT), std::optional<std::string>("vesk tessaline"));
    if (server.className == "NodeHandler") {
      const std::optional<std::string> group = tagText(server, SRVTAG_NODEGROUP);
      EXPECT_TRUE(group && group->rfind("vesk", 0) == 0) << "a node's menu group is under vesk";
    }
    const auto handler = interfaceOf.find(server.className);
    if (handler == interfaceOf.end()) continue;
    ASSERT_LT(i + 1, servers.size()) << "no interface record follows";
    const host::ServerInfo &next = servers[i + 1];
    EXPECT_EQ(next.className, handler->second);
    EXPECT_EQ(next.name, server.name);
    EXPECT_EQ(next.userName(), server.userName());
    EXPECT_EQ(tagText(next, SRVTAG_NODEGROUP), tagText(server, SRVTAG_NODEGROUP));
  }
}

// The scene with every node of the module serves the session, render-node
// and fuzzing tests: a node missing from it would go untried by them all.
TEST(ServerList, TheEveryNodeSceneHoldsEveryNodeOfTheModule) {
  const std::string path =
      std::string(TESSALINE_SOURCE_DIR) + "/tests/fixtures/scenes/every-node.scene";
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  const std::string scene{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const host::ServerInfo &server : moduleServers()) {
    if (server.className != "NodeHandler") continue;
    EXPECT_NE(scene.find("Server \"" + server.name + "\"\n"), std::string::npos)
        << server.name << " has no node in " << path;
  }
}

}  // namespace

// The module file as the host lists it. The list itself (order, names, tags)
// is compared whole with tests/fixtures/module-output.txt by the
// module_output test; these are the rules every server of it keeps, so that
// a new server that breaks one is named here.
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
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

std::string readFile(const std::string &path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool holdsNodeOf(const std::string &scene, const std::string &server) {
  return scene.find("Server \"" + server + "\"\n") != std::string::npos;
}

// The scene with every node of the module serves the session, render-node
// and fuzzing tests: a node missing from it would go untried by them all.
// The build derives it from the hand-written base, adding a node with its
// default data for each node server the base lacks; the base's own nodes
// carry chosen settings and the links that make renders reach them.
TEST(ServerList, TheEveryNodeSceneHoldsEveryNodeOfTheModule) {
  const std::string basePath =
      std::string(TESSALINE_SOURCE_DIR) + "/tests/fixtures/scenes/every-node.scene";
  const std::string base = readFile(basePath);
  const std::string derived = readFile(TESSALINE_EVERY_NODE_SCENE);
  for (const host::ServerInfo &server : moduleServers()) {
    if (server.className != "NodeHandler") continue;
    EXPECT_TRUE(holdsNodeOf(derived, server.name))
        << server.name << " has no node in " << TESSALINE_EVERY_NODE_SCENE;
  }
  // The derivation only adds: every line of the base is there, in order.
  const std::vector<std::string> baseLines = linesOf(base);
  const std::vector<std::string> derivedLines = linesOf(derived);
  std::size_t next = 0;
  for (const std::string &line : derivedLines) {
    if (next < baseLines.size() && line == baseLines[next]) ++next;
  }
  EXPECT_EQ(next, baseLines.size())
      << "the derived scene lacks line " << next + 1 << " of " << basePath;
  // These nodes are linked and set in the base; were one dropped from it, the
  // build would add it back unlinked, and renders would no longer reach it.
  for (const char *server : {"veskFilter", "veskGetIntegerComment", "veskGetVectorComment",
                             "veskGetColourComment", "veskGetScalarComment", "veskGlobalLightGroup",
                             "veskLightGroup", "veskBoolLogic", "veskExposeSurface"}) {
    EXPECT_TRUE(holdsNodeOf(base, server)) << server << " has no node in " << basePath;
  }
}

}  // namespace

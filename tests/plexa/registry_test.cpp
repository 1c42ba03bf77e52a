#include <cstring>

#include <gtest/gtest.h>

#include "plexa/registry.h"
#include "test_handlers.h"

extern "C" ModuleDescriptor _mod_descrip;

namespace {

bool isEnd(const ServerRecord &r) {
  return !r.className && !r.name && !r.activate && !r.tagInfo;
}

TEST(ServerRegistry, NoRegistrationsPublishesOnlyTheEndRecord) {
  plexa::ServerRegistry registry;
  ServerRecord *published = registry.publish();
  EXPECT_TRUE(isEnd(published[0]));
  plexa::ServerRegistry::unpublish(published);
}

TEST(ServerRegistry, ServersRegisterTheirRecordsInOrder) {
  static ServerTagInfo tags[] = {{"Probe", SRVTAG_USERNAME}, {nullptr, 0}};
  plexa::ServerRegistry registry;
  plexa::registerNode<testing_handlers::TestNode>(registry, "probeNode", tags);
  plexa::registerMaster<testing_handlers::TestMaster>(registry, "probeMaster", tags);
  plexa::registerShader<testing_handlers::TestShader>(registry, "probeShader", tags);
  plexa::registerLayoutGeneric<testing_handlers::TestCommand>(registry, "probeCommand", tags);

  const char *expected[][2] = {
      {"NodeHandler", "probeNode"},      {"NodeInterface", "probeNode"},
      {"MasterHandler", "probeMaster"},  {"MasterInterface", "probeMaster"},
      {"ShaderHandler", "probeShader"},  {"ShaderInterface", "probeShader"},
      {"LayoutGeneric", "probeCommand"},
  };
  ServerRecord *published = registry.publish();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(published[i].className, expected[i][0]) << i;
    EXPECT_STREQ(published[i].name, expected[i][1]) << i;
    EXPECT_EQ(published[i].tagInfo, tags) << i;
  }
  EXPECT_NE(published[0].activate, published[1].activate);
  EXPECT_TRUE(isEnd(published[std::size(expected)]));
  plexa::ServerRegistry::unpublish(published);
}

TEST(ModuleDescriptor, CarriesTheHostsWordsAndPublishesAtStartup) {
  EXPECT_EQ(_mod_descrip.sysSync, 0x04121994u);
  EXPECT_EQ(_mod_descrip.sysVersion, 3u);
  EXPECT_EQ(_mod_descrip.sysMachine, 0x300u);
  EXPECT_EQ(offsetof(ModuleDescriptor, startup), 16u);
  EXPECT_EQ(sizeof(ServerTagInfo), 16u);

  void *servers = _mod_descrip.startup();
  ASSERT_NE(servers, nullptr);
  EXPECT_EQ(servers, _mod_descrip.serverDefs);
  auto *records = static_cast<ServerRecord *>(servers);
  std::size_t n = plexa::ServerRegistry::module().records().size();
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_STREQ(records[i].name, plexa::ServerRegistry::module().records()[i].name);
  }
  EXPECT_TRUE(isEnd(records[n]));
  _mod_descrip.shutdown(servers);
}

}  // namespace

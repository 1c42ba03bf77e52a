/*
 * Tests plexa::ServerRegistry, which gathers the server records a module offers and publishes them
 * as an array closed by an all-null record that unpublish frees. Each registerNode, registerMaster
 * and registerShader call adds a handler record and an interface record sharing one tag list built
 * from the class's kServer declaration and the registry's product; registerLayoutGeneric and
 * registerGlobal add one record each. The last test checks the module descriptor's fixed fields
 * and that its startup publishes the module's own registry.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plexa/registry.h"
#include "test_handlers.h"

extern "C" ModuleDescriptor _mod_descrip;

namespace {

// The closing record has every field null.
bool isEnd(const ServerRecord &r) {
  return !r.className && !r.name && !r.activate && !r.tagInfo;
}

TEST(ServerRegistry, NoRegistrationsPublishesOnlyTheEndRecord) {
  plexa::ServerRegistry registry;
  ServerRecord *published = registry.publish();
  EXPECT_TRUE(isEnd(published[0]));
  plexa::ServerRegistry::unpublish(published);
}

struct ProbeNode : testing_handlers::TestNode {
  using TestNode::TestNode;
  // Internal name, user name and node group.
  static constexpr plexa::ServerDeclaration kServer{"probeNode", "Probe", "probe/Group"};
};
struct ProbeMaster : testing_handlers::TestMaster {
  using TestMaster::TestMaster;
  static constexpr plexa::ServerDeclaration kServer{"probeMaster", "Probe Master"};
};
struct ProbeShader : testing_handlers::TestShader {
  using TestShader::TestShader;
  static constexpr plexa::ServerDeclaration kServer{"probeShader", "Probe Shader"};
};
struct ProbeCommand : testing_handlers::TestCommand {
  using TestCommand::TestCommand;
  static constexpr plexa::ServerDeclaration kServer{"probeCommand", "Probe...", "probe",
                                                    "Opens the probe"};
};

// Reads tags up to the first one without a string.
std::vector<std::pair<std::uint32_t, std::string>> tagsOf(const ServerTagInfo *tags) {
  std::vector<std::pair<std::uint32_t, std::string>> out;
  for (; tags->string; ++tags) out.emplace_back(tags->tag, tags->string);
  return out;
}

TEST(ServerRegistry, ServersRegisterTheirRecordsInOrder) {
  // The registry's product becomes every record's product tag.
  plexa::ServerRegistry registry("probe product");
  plexa::registerNode<ProbeNode>(registry);
  plexa::registerMaster<ProbeMaster>(registry);
  plexa::registerShader<ProbeShader>(registry);
  plexa::registerLayoutGeneric<ProbeCommand>(registry);
  static constexpr plexa::ServerDeclaration global{"probeGlobal", "probe product"};
  // The global's activation does nothing but return 0.
  plexa::registerGlobal(registry, global, [](int, GlobalFunc *, void *, void *) { return 0; });

  const char *expected[][2] = {
      {"NodeHandler", "probeNode"},      {"NodeInterface", "probeNode"},
      {"MasterHandler", "probeMaster"},  {"MasterInterface", "probeMaster"},
      {"ShaderHandler", "probeShader"},  {"ShaderInterface", "probeShader"},
      {"LayoutGeneric", "probeCommand"}, {"Global", "probeGlobal"},
  };
  ServerRecord *published = registry.publish();
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(published[i].className, expected[i][0]) << i;
    EXPECT_STREQ(published[i].name, expected[i][1]) << i;
  }
  // A server's two records share its tags.
  EXPECT_EQ(published[0].tagInfo, published[1].tagInfo);
  // Handler and interface share the tags but each has its own activation function.
  EXPECT_NE(published[0].activate, published[1].activate);
  EXPECT_TRUE(isEnd(published[std::size(expected)]));

  // The tags in the order the host reads them; the group under the tag of
  // the server's kind; the global's product first.
  using Tags = std::vector<std::pair<std::uint32_t, std::string>>;
  const std::uint32_t name = SRVTAG_USERNAME, product = SRVTAG_PRODUCT;
  EXPECT_EQ(tagsOf(published[0].tagInfo),
            (Tags{{name, "Probe"}, {product, "probe product"}, {SRVTAG_NODEGROUP, "probe/Group"}}));
  EXPECT_EQ(tagsOf(published[2].tagInfo),
            (Tags{{name, "Probe Master"}, {product, "probe product"}}));
  EXPECT_EQ(tagsOf(published[4].tagInfo),
            (Tags{{name, "Probe Shader"}, {product, "probe product"}}));
  EXPECT_EQ(tagsOf(published[6].tagInfo), (Tags{{name, "Probe..."},
                                                {product, "probe product"},
                                                {SRVTAG_CMDGROUP, "probe"},
                                                {SRVTAG_DESCRIPTION, "Opens the probe"}}));
  // The global's declaration gives the product as its user name, so both tags read "probe
  // product", product first.
  EXPECT_EQ(tagsOf(published[7].tagInfo),
            (Tags{{product, "probe product"}, {name, "probe product"}}));
  plexa::ServerRegistry::unpublish(published);
}

TEST(ModuleDescriptor, CarriesTheHostsWordsAndPublishesAtStartup) {
  // These words are compared as fixed constants; startup must sit at byte offset 16 and each tag
  // record must take 16 bytes.
  EXPECT_EQ(_mod_descrip.sysSync, 0x04121994u);
  EXPECT_EQ(_mod_descrip.sysVersion, 3u);
  EXPECT_EQ(_mod_descrip.sysMachine, 0x300u);
  EXPECT_EQ(offsetof(ModuleDescriptor, startup), 16u);
  EXPECT_EQ(sizeof(ServerTagInfo), 16u);

  // startup publishes the module-wide registry and stores the array in serverDefs; shutdown takes
  // the same pointer back.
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

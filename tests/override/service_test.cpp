/*
 * Tests the shading service that a module publishes as a host global, reaching it the way a client
 * does, through globalLookup. The fixture finds the service table, finds the node editor by its
 * title, and lists top-level channel groups by walking the channel-info group iterator. The tests
 * cover several things: acquire and release counted so that all users share one graph, the order
 * and types of the root's inputs, the host versions that offer the service, activation under
 * another name, one ring message per graph update, and how the root colour comes from wired
 * constant nodes.
 */
#include <array>
#include <string>
#include <vector>

#include <host/nodes/com_ring.h>
#include <lwsdk/channel.h>

#include "common/module_fixture.h"
#include "service/shading_service.h"

namespace {

// graph() finds the editor by this title, so it returns null once no editor with it exists.
constexpr const char *kGraphTitle = "tessaline: Global Surface Override";

class ShadingService : public ModuleTest {
 protected:
  // The service as a client of the module reaches it: through the host.
  veskNodalShadingFuncs *acquireService() {
    // The service name is looked up with LWGLOBAL_ACQUIRE, and the result is cast to the function
    // table; it is null on hosts that do not offer the service, as ServiceVersions checks.
    auto *table = static_cast<veskNodalShadingFuncs *>(
        host::globalLookup("veskTessalineServices", LWGLOBAL_ACQUIRE));
    return table;
  }
  host::nodes::NodeEditor *graph() const { return nodes().editorTitled(kGraphTitle); }
  std::vector<std::string> topLevelGroups() const {
    auto *info = static_cast<LWChannelInfo *>(host::globalLookup(LWCHANNELINFO_GLOBAL, 0));
    std::vector<std::string> names;
    // A null first argument asks for top-level groups, a null second one starts at the first
    // group, and a null result ends the walk.
    for (LWChanGroupID g = info->nextGroup(nullptr, nullptr); g; g = info->nextGroup(nullptr, g)) {
      names.push_back(info->groupName(g));
    }
    return names;
  }
  host::scene::Scene &scene() { return host::SceneServices::instance().scene(); }
};

TEST_F(ShadingService, OneGraphForAllUsersAndANewOneAfterTheLastLeaves) {
  veskNodalShadingFuncs *service = acquireService();
  ASSERT_NE(service, nullptr);
  // Before anyone acquires it, the service reports revision 2 with zero state and light-group
  // flag.
  EXPECT_EQ(service->revision(), 2);
  EXPECT_EQ(service->getState(), 0);
  EXPECT_EQ(service->getUseLightGroup(), 0);

  service->acquire();
  service->acquire();
  // Two acquires still give a single editor, whose root is "Surface" with 23 inputs.
  EXPECT_EQ(nodes().editors().size(), 1u);
  EXPECT_EQ(graph()->root().name(), "Surface");
  EXPECT_EQ(graph()->root().inputs().size(), 23u);
  EXPECT_NE(service->getState(), 0);

  // The graph outlives the first release because one user remains, and it is removed only by the
  // second.
  service->release();
  EXPECT_NE(graph(), nullptr);
  service->release();
  EXPECT_EQ(graph(), nullptr);
  // The group stays in the scene, so the next graph takes the next name.
  service->acquire();
  // The group from the removed graph is still in the scene, so the new graph's group gets a
  // numbered suffix, and reset() adds one more group in the same way.
  EXPECT_EQ(topLevelGroups(), (std::vector<std::string>{"tessaline", "tessaline(0)"}));
  service->reset();
  EXPECT_EQ(topLevelGroups(),
            (std::vector<std::string>{"tessaline", "tessaline(0)", "tessaline(1)"}));
  EXPECT_EQ(graph()->envGroup() != nullptr, true);
  service->release();
}

// Indices 9, 16 and 21 in the list below are Normal, Override and Material, whose types are
// checked afterwards.
TEST_F(ShadingService, RootInputsInTheirOrderAndTypes) {
  veskNodalShadingFuncs *service = acquireService();
  service->acquire();
  std::vector<std::string> names;
  for (const auto &input : graph()->root().inputs()) names.push_back(input->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Colour",
                                             "Diffuse",
                                             "Luminosity",
                                             "Specular",
                                             "Glossiness",
                                             "Reflection",
                                             "Transparency",
                                             "Refraction Index",
                                             "Translucency",
                                             "Normal",
                                             "Colour Highlights",
                                             "Colour Filter",
                                             "Diffuse Sharpness",
                                             "Additive Transparency",
                                             "Reflection Blurring",
                                             "Refraction Blurring",
                                             "Override",
                                             "Diffuse Shading",
                                             "Specular Shading",
                                             "Reflection Shading",
                                             "Refraction Shading",
                                             "Material",
                                             "Colour Override"}));
  EXPECT_EQ(graph()->root().inputs()[9]->type(), NOT_VECTOR);
  EXPECT_EQ(graph()->root().inputs()[16]->type(), NOT_INTEGER);
  EXPECT_EQ(graph()->root().inputs()[21]->type(), NOT_MATERIAL);
  service->release();
}

// One host version and whether the lookup should find the service on it.
struct VersionCase {
  int major, minor;
  bool available;
};
class ServiceVersions : public ShadingService, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ServiceVersions, OfferedFromNinePointThree) {
  // The version is set before the lookup, so 9.2 gives null and every later version in the table
  // gives the table.
  host().identity().setVersion(GetParam().major, GetParam().minor);
  EXPECT_EQ(acquireService() != nullptr, GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ServiceVersions,
                         ::testing::Values(VersionCase{9, 2, false}, VersionCase{9, 3, true},
                                           VersionCase{9, 5, true}, VersionCase{9, 6, true},
                                           VersionCase{10, 0, true}));

TEST_F(ShadingService, AnotherNameIsRefused) {
  // data starts null, so the check after the first activate shows that nothing was handed back
  // under the other id.
  LWGlobalService local{"veskOther", nullptr};
  const auto &module = *host().modules().front();
  // Activation returns 1 in both calls; the refusal shows only in local.data staying null.
  EXPECT_EQ(module.activate(LWGLOBALSRV_CLASS, "veskTessalineServices", 1, &local), 1);
  EXPECT_EQ(local.data, nullptr);
  local.id = "veskTessalineServices";
  EXPECT_EQ(module.activate(LWGLOBALSRV_CLASS, "veskTessalineServices", 0, &local), 1);
}

TEST_F(ShadingService, EveryGraphChangeSendsOneRingMessage) {
  veskNodalShadingFuncs *service = acquireService();
  service->acquire();
  auto &ring = host::ComRing::instance();
  // Each triggerUpdate posts exactly one message on the module's ring channel, with code 1 and no
  // data.
  graph()->triggerUpdate();
  graph()->triggerUpdate();
  auto messages = ring.messages("veskTessalineComRing");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].code, 1);
  EXPECT_EQ(messages[0].data, nullptr);
  service->release();
}

struct ColourCase {
  const char *name;
  // Each pair names a root input and the constant colour wired into it.
  std::vector<std::pair<const char *, std::array<double, 3>>> wired;  // root input, colour
  std::array<double, 3> expected;
};
class RootColour : public ShadingService, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(RootColour, IsTheOverrideOrTheSumOfTheShadingColours) {
  veskNodalShadingFuncs *service = acquireService();
  service->acquire();
  int n = 0;
  for (const auto &[input, c] : GetParam().wired) {
    // Nodes are named C0, C1 and so on in wiring order, and each one's Out is connected to the
    // named input of the Surface root.
    const std::string node = "C" + std::to_string(n++);
    graph()->addNativeNode(host::nodes::constantColour(c[0], c[1], c[2]), node);
    graph()->connect(node, "Out", "Surface", input);
  }
  // The output is seeded with 9, above every expected value, so a colour() that writes nothing
  // fails.
  double colour[3] = {9, 9, 9};
  graph()->root().colour(nullptr, colour);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(colour[i], GetParam().expected[i]) << i;
  service->release();
}

// The last argument names each instance after its case, for example
// Graphs/RootColour.IsTheOverrideOrTheSumOfTheShadingColours/sum.
INSTANTIATE_TEST_SUITE_P(Graphs, RootColour,
                         ::testing::Values(ColourCase{"empty", {}, {0, 0, 0}},
                                           ColourCase{"diffuse",
                                                      {{"Diffuse Shading", {0.2, 0.3, 0.4}}},
                                                      {0.2, 0.3, 0.4}},
                                           ColourCase{"sum",
                                                      {{"Diffuse Shading", {0.1, 0, 0}},
                                                       {"Specular Shading", {0, 0.2, 0}},
                                                       {"Reflection Shading", {0, 0, 0.3}},
                                                       {"Refraction Shading", {0.1, 0.1, 0.1}}},
                                                      {0.2, 0.3, 0.4}},
                                           ColourCase{"override",
                                                      {{"Diffuse Shading", {0.5, 0.5, 0.5}},
                                                       {"Colour Override", {1, 0, 0}}},
                                                      {1, 0, 0}}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace

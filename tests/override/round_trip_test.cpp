// The round trip the module_load fuzz target runs on every input: what each
// server saves must come back whole through its load. It holds for the
// module as it is, and it catches a load that drops a block.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/blocks/tree.h>
#include <host/loaded_modules.h>
#include <host/nodes/editor.h>
#include <host/scene/scene.h>
#include <host/services/scene_services.h>
#include <host/shading/round_trip.h>

#include "common/module_fixture.h"

namespace {

using host::blocks::Block;
using host::shading::SavingInstance;
using host::shading::SavingServer;

std::vector<Block> decode(const std::string &text) {
  host::blocks::Decoded decoded = host::blocks::decodeBlocks(text, "test");
  EXPECT_TRUE(decoded.ok()) << decoded.error;
  return decoded.blocks;
}

// The contents of the "Data" block of the scene's master.
std::vector<Block> masterDataOf(const std::string &sceneFile) {
  std::ifstream in(std::string(TESSALINE_SOURCE_DIR) + "/examples/" + sceneFile);
  std::stringstream text;
  text << in.rdbuf();
  for (const Block &block : decode(text.str())) {
    if (block.token != "Server") continue;
    for (const host::blocks::Item &item : block.items) {
      if (!item.isBlock() || item.block().token != "Data") continue;
      std::vector<Block> data;
      for (const host::blocks::Item &inner : item.block().items) {
        if (inner.isBlock()) data.push_back(inner.block());
      }
      return data;
    }
  }
  ADD_FAILURE() << sceneFile << " has no master data";
  return {};
}

// A load with an off-by-one: it never reads the last block it is handed.
class DropsLastBlock final : public SavingInstance {
 public:
  explicit DropsLastBlock(std::unique_ptr<SavingInstance> inner) : inner_(std::move(inner)) {}
  std::string load(const std::vector<Block> &data, std::vector<std::string> *problems) override {
    std::vector<Block> shorter = data;
    if (!shorter.empty()) shorter.pop_back();
    return inner_->load(shorter, problems);
  }
  std::string save(std::vector<Block> &data) override { return inner_->save(data); }

 private:
  std::unique_ptr<SavingInstance> inner_;
};

class RoundTripTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    host::scene::Scene &scene = host::SceneServices::instance().scene();
    surface_ = &scene.addSurface(scene.addObjectFile("round trip"), "Default");
    editor_ = &nodes().createEditor("round trip", "Surface");
  }

  std::vector<SavingServer> servers() const {
    return host::shading::savingServers(*surface_, *editor_);
  }

  SavingServer server(const std::string &name) const {
    for (SavingServer &server : servers()) {
      if (server.name == name) return server;
    }
    ADD_FAILURE() << "no saving server " << name;
    return {};
  }

  host::scene::Surface *surface_ = nullptr;
  host::nodes::NodeEditor *editor_ = nullptr;
};

// Hand-written data away from the defaults, as a scene or a user gives it.
const char *const kFilter = R"(
  FilterType 1
  Filter {
    FilterString "glass_*|metal_*"
  }
  Invert u8:1
)";

TEST_F(RoundTripTest, EveryServerKeepsWhatItSaves) {
  const std::vector<SavingServer> all = servers();
  // Every server that saves data: each master, shader and node the module lists.
  const host::LoadedModules &modules = host::LoadedModules::instance();
  ASSERT_EQ(all.size(), modules.serverNames(LWMASTER_HCLASS).size() +
                            modules.serverNames(LWSHADER_HCLASS).size() +
                            modules.serverNames(LWNODE_HCLASS).size());
  struct Case {
    std::string name;
    std::vector<Block> data;
  } cases[] = {
      {"defaults", {}},
      {"showcase master", masterDataOf("showcase.scene")},
      {"selective master", masterDataOf("selective.scene")},
      {"filter", decode(kFilter)},
      {"light group",
       decode("FilterType 2\nFilter {\n FilterString \"Key|Rim\"\n}\nUseByQX u8:1\n")},
      {"comment", decode("Setting {\n CommentName \"tint\"\n Default 4\n}\n")},
      {"logic", decode("Operation 2\n")},
  };
  for (const Case &c : cases) {
    for (const SavingServer &server : all) {
      // The round trip holds only where the data loads at all.
      std::vector<std::string> problems;
      EXPECT_EQ(server.make()->load(c.data, &problems), "") << c.name << ", " << server.name;
      EXPECT_EQ(host::shading::checkRoundTrip(server, c.data), "") << c.name;
    }
  }
}

TEST_F(RoundTripTest, CatchesALoadThatDropsABlock) {
  const SavingServer filter = server("NodeHandler veskFilter");
  // The trailing block is one the filter does not know: the faulty load
  // drops it on the way in, and then the last block of the filter's own save.
  const std::vector<Block> data = decode(std::string(kFilter) + "Unknown 7\n");
  ASSERT_EQ(host::shading::checkRoundTrip(filter, data), "");

  const SavingServer faulty{filter.name,
                            [&] { return std::make_unique<DropsLastBlock>(filter.make()); }};
  EXPECT_EQ(host::shading::checkRoundTrip(faulty, data),
            "NodeHandler veskFilter: a second save differs from the first: Filter/FilterString "
            "item 1: first saved \"glass_*|metal_*\" (string), then \"\" (string)");
}

TEST(FirstDifference, NamesThePlaceAndBothSides) {
  const auto diff = [](const char *a, const char *b) {
    return host::shading::firstDifference(decode(a), decode(b));
  };
  EXPECT_EQ(diff("A 1\nB {\n C \"x\"\n}\n", "A 1\nB {\n C \"x\"\n}\n"), "");
  EXPECT_EQ(diff("A 1\n", "A 2\n"), "A item 1: first saved 1 (u32), then 2 (u32)");
  EXPECT_EQ(diff("B {\n C \"x\"\n}\n", "B {\n C \"y\"\n}\n"),
            "B/C item 1: first saved \"x\" (string), then \"y\" (string)");
  EXPECT_EQ(diff("A 1\nB 2\n", "A 1\n"), "item 2: first saved block B of 1 item(s), then nothing");
  EXPECT_EQ(diff("A 1\n", "B 1\n"), "top level: block A became B");
}

}  // namespace

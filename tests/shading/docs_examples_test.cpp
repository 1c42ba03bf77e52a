// Every scene that docs/ shows (fenced as ```scene) loads through the module
// without a mistake, and survives a save in either encoding unchanged: the
// documentation cannot drift from the code.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/host.h>
#include <host/paths.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

namespace host::shading {
namespace {

// One fenced block. where names the file and the line of the block's first content line, and text
// holds the block's lines, each ending in a newline.
struct Example {
  std::string where;  // "docs/x.md:12"
  std::string text;
};

// directory_iterator does not recurse, so only .md files directly inside docs are read. A line
// equal to "```scene" opens a block and a line equal to "```" closes it. A fence with trailing
// spaces matches neither, and a block left open at the end of a file keeps whatever it gathered.
std::vector<Example> docExamples() {
  std::vector<Example> examples;
  const std::filesystem::path docs = std::filesystem::path(TESSALINE_SOURCE_DIR) / "docs";
  for (const auto &entry : std::filesystem::directory_iterator(docs)) {
    if (entry.path().extension() != ".md") continue;
    std::ifstream in(entry.path());
    std::string line;
    int number = 0;
    Example *open = nullptr;
    while (std::getline(in, line)) {
      ++number;
      // Because a block opens only while none is open, a "```scene" line inside a block counts as
      // content. No push_back ever runs while open points into the vector, so reallocation cannot
      // leave it dangling.
      if (!open && line == "```scene") {
        examples.push_back(
            {"docs/" + entry.path().filename().string() + ":" + std::to_string(number + 1), ""});
        open = &examples.back();
      } else if (open && line == "```") {
        open = nullptr;
      } else if (open) {
        open->text += line + "\n";
      }
    }
  }
  return examples;
}

class DocsExamplesTest : public ::testing::Test {
 protected:
  // The module is loaded once for the whole suite, on a freshly reset host, and the host is reset
  // again after the suite.
  static void SetUpTestSuite() {
    Host::instance().reset();
    Host::instance().loadModule(defaultModulePath().string());
  }
  static void TearDownTestSuite() {
    Host::instance().unloadModules();
    Host::instance().reset();
  }

  // Each call clears every instance and installs a newly read scene, so the output depends only on
  // bytes and options. The call requires that instantiating with the V96 layout reports no
  // problems and that saving instance state reports nothing, before it writes the scene in the
  // requested encoding.
  static std::string resave(const std::string &bytes, blocks::Encoding encoding,
                            const std::string &name, const scene::SceneReadOptions &options = {}) {
    SceneInstances::instance().clear();
    scene::Scene &scene =
        SceneServices::instance().setScene(scene::readScene(bytes, name, options));
    const std::vector<std::string> problems =
        SceneInstances::instance().instantiate(scene, RecordLayout::V96);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    EXPECT_TRUE(SceneInstances::instance().save(scene).empty());
    return scene::writeScene(scene, encoding);
  }
};

// The first text save normalises the documentation's own formatting. The chain text, then binary,
// then text must reproduce that text, which shows the binary form loses nothing. The raw
// documentation text itself is never compared.
TEST_F(DocsExamplesTest, EveryExampleLoadsAndConvertsBothWays) {
  const std::vector<Example> examples = docExamples();
  // A changed path or fence pattern would find no blocks and pass vacuously; the floor of five
  // examples catches that.
  ASSERT_GE(examples.size(), 5u);
  for (const Example &example : examples) {
    SCOPED_TRACE(example.where);
    const std::string text = resave(example.text, blocks::Encoding::Text, example.where);
    const std::string binary = resave(text, blocks::Encoding::Binary, example.where);
    EXPECT_EQ(resave(binary, blocks::Encoding::Text, example.where), text);
  }
  // Instances are cleared so none outlive the test.
  SceneInstances::instance().clear();
}

TEST_F(DocsExamplesTest, EveryExampleSceneConvertsBothWays) {
  const std::filesystem::path folder = std::filesystem::path(TESSALINE_SOURCE_DIR) / "examples";
  scene::SceneReadOptions options;
  // baseFolder lets the example scenes resolve references relative to their own folder.
  options.baseFolder = folder.string();
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".scene") continue;
    SCOPED_TRACE(entry.path().string());
    // The file is read in binary mode so no newline translation alters the bytes.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string name = entry.path().string();
    const std::string text = resave(bytes.str(), blocks::Encoding::Text, name, options);
    const std::string binary = resave(text, blocks::Encoding::Binary, name, options);
    EXPECT_EQ(resave(binary, blocks::Encoding::Text, name, options), text);
    // Saving the same text to binary twice must give identical bytes. Using EXPECT_TRUE means a
    // failure prints no binary data.
    EXPECT_TRUE(resave(text, blocks::Encoding::Binary, name, options) == binary);
  }
  SceneInstances::instance().clear();
}

}  // namespace
}  // namespace host::shading

// A scene holding every server of the module, twice, saved and loaded again
// in each encoding: every server saves what it saved before, and the files
// converge (text -> binary -> text gives the same text, binary -> text ->
// binary the same bytes).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/blocks/tree.h>
#include <host/host.h>
#include <host/paths.h>
#include <host/scene/scene_file.h>
#include <host/services/scene_services.h>
#include <host/shading/record_layout.h>
#include <host/shading/scene_instances.h>

namespace host::shading {
namespace {

using blocks::Encoding;

// Every node server twice, with settings away from their defaults where a
// hand-written block can give them.
const char *const kGraph = R"(
      Node "Wood" {
        Server "veskFilter"
        Data {
          FilterType 1
          FilterString "wood*"
          Invert u8:1
        }
      }
      Node "Not wood" {
        Server "veskFilter"
        Data {
          FilterType 2
          FilterString "W*"
        }
      }
      Node "Gloss" {
        Server "veskGetScalarComment"
        Data {
          Setting {
            CommentName "gloss"
          }
        }
      }
      Node "Gloss 2" {
        Server "veskGetScalarComment"
      }
      Node "Steps" {
        Server "veskGetIntegerComment"
        Data {
          Setting {
            CommentName "steps"
            Default 4
          }
        }
      }
      Node "Steps 2" {
        Server "veskGetIntegerComment"
      }
      Node "Offset" {
        Server "veskGetVectorComment"
      }
      Node "Offset 2" {
        Server "veskGetVectorComment"
      }
      Node "Tint" {
        Server "veskGetColourComment"
        Data {
          STNG {
            NAME "tint"
          }
        }
      }
      Node "Tint 2" {
        Server "veskGetColourComment"
      }
      Node "Lights" {
        Server "veskLightGroup"
      }
      Node "Lights 2" {
        Server "veskLightGroup"
      }
      Node "Scene lights" {
        Server "veskGlobalLightGroup"
      }
      Node "Scene lights 2" {
        Server "veskGlobalLightGroup"
      }
      Node "Logic" {
        Server "veskBoolLogic"
      }
      Node "Logic 2" {
        Server "veskBoolLogic"
      }
      Node "Own" {
        Server "veskExposeSurface"
      }
      Node "Own 2" {
        Server "veskExposeSurface"
      }
)";

std::string everyServerTwice() {
  const std::string graph = kGraph;
  return "SceneVersion 1\n"
         "Server \"MasterHandler\" \"veskTessaline\" {\n"
         "  Data {\n"
         "    Nodes {\n" +
         graph +
         "    }\n"
         "  }\n"
         "}\n"
         "Server \"MasterHandler\" \"veskTessaline\"\n"
         "ObjectFile \"F\" {\n"
         "  Plane\n"
         "  Surface \"Default\" {\n"
         "    Nodes {\n"
         "      Enabled 1\n"
         "      Data {\n" +
         graph +
         "      }\n"
         "    }\n"
         "    Shader \"veskTessaline\"\n"
         "    Shader \"veskTessaline\"\n"
         "  }\n"
         "}\n";
}

class SceneRoundTripTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Host::instance().reset();
    Host::instance().loadModule(defaultModulePath().string());
  }
  static void TearDownTestSuite() {
    Host::instance().unloadModules();
    Host::instance().reset();
  }
  void TearDown() override { SceneInstances::instance().clear(); }

  // Loads `bytes` as `convert` does (every server made and handed its data,
  // then asked to save) and writes the scene in `encoding`.
  static std::string resave(const std::string &bytes, Encoding encoding) {
    SceneInstances::instance().clear();
    scene::Scene &scene =
        SceneServices::instance().setScene(scene::readScene(bytes, "round.scene"));
    const std::vector<std::string> problems =
        SceneInstances::instance().instantiate(scene, RecordLayout::V96);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    const std::vector<std::string> saveProblems = SceneInstances::instance().save(scene);
    EXPECT_TRUE(saveProblems.empty()) << ::testing::PrintToString(saveProblems);
    return scene::writeScene(scene, encoding);
  }
};

TEST_F(SceneRoundTripTest, EveryServerSavesTheSameAfterAReloadInEitherEncoding) {
  const std::string text = resave(everyServerTwice(), Encoding::Text);
  // What the hand-written settings became is kept, under the module's names.
  for (const char *kept : {"FilterString \"wood*\"", "CommentName \"gloss\"",
                           "CommentName \"tint\"", "FilterType 2"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  }
  const std::string binary = resave(text, Encoding::Binary);
  EXPECT_EQ(resave(binary, Encoding::Text), text);
  EXPECT_EQ(resave(text, Encoding::Text), text);
  const std::string binaryAgain = resave(resave(binary, Encoding::Text), Encoding::Binary);
  EXPECT_TRUE(binaryAgain == binary) << "binary -> text -> binary changed the bytes";
  EXPECT_TRUE(resave(binary, Encoding::Binary) == binary);
}

}  // namespace
}  // namespace host::shading

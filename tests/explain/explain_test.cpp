// `explain` over a small fixture scene: the whole report, as text and as
// JSON, against the expected files beside this test; and why the override
// does not reach a surface, for each reason in turn.
#include <fstream>
#include <functional>
#include <sstream>

#include <host/explain/explain.h>
#include <host/explain/report_writer.h>
#include <host/scene/scene_file.h>

#include "common/module_fixture.h"

namespace {

const std::string kFolder = std::string(TESSALINE_SOURCE_DIR) + "/tests/explain/";

std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ExplainTest : public ModuleTest {
 protected:
  // The fixture, read under the name the expected files show, after `edit`.
  host::scene::Scene &fixture(const std::function<void(std::string &)> &edit = {}) {
    std::string text = fileText(kFolder + "fixture.scene");
    if (edit) edit(text);
    host::scene::Scene &scene =
        host::SceneServices::instance().setScene(host::scene::readScene(text, "fixture.scene"));
    scene.setPath("fixture.scene");
    return scene;
  }
  static host::explain::Report explain(host::scene::Scene &scene) {
    return host::explain::explainScene(scene, host::shading::RecordLayout::V96, 0, 30.0);
  }
};

void replace(std::string &text, const std::string &what, const std::string &with) {
  const std::size_t at = text.find(what);
  ASSERT_NE(at, std::string::npos) << what;
  text.replace(at, what.size(), with);
}

// To refresh the expected files after a deliberate change:
//   cd tests/explain && ../../build/bin/tessaline-host explain fixture.scene > expected.txt
//   (and with --json > expected.json)
TEST_F(ExplainTest, TheReportAsTextAndAsJsonIsTheExpectedOne) {
  const host::explain::Report report = explain(fixture());
  std::ostringstream text, json;
  host::explain::writeText(report, text);
  host::explain::writeJson(report, json);
  EXPECT_EQ(text.str(), fileText(kFolder + "expected.txt"));
  EXPECT_EQ(json.str(), fileText(kFolder + "expected.json"));
  EXPECT_TRUE(host().messages().records().empty());
}

TEST_F(ExplainTest, ExplainingLeavesTheGraphAsItWas) {
  host::scene::Scene &scene = fixture();
  explain(scene);
  // Probes for the light groups are made and removed again; the links
  // they replaced are back.
  const host::explain::Report again = explain(scene);
  ASSERT_EQ(again.lightGroups.size(), 3u);
  EXPECT_EQ(again.lightGroups[0].node, "Keys");
  EXPECT_EQ(again.objects.front().surfaces.front().verdicts.size(), 5u);
}

// A module keeps its graph's editor for any of its nodes, with or without
// a master; without one the scene has no global graph to report.
TEST_F(ExplainTest, WithoutAMasterThereIsNoGlobalGraph) {
  host::scene::Scene &scene = fixture();
  scene.masters().clear();
  const host::explain::Report report = explain(scene);
  EXPECT_FALSE(report.master);
  EXPECT_EQ(report.graph, "");
  EXPECT_TRUE(report.rootInputs.empty());
  EXPECT_TRUE(report.lightGroups.empty());
  for (const auto &object : report.objects) {
    for (const auto &surface : object.surfaces) {
      EXPECT_EQ(surface.why, "the scene has no Tessaline master");
      EXPECT_TRUE(surface.verdicts.empty());
    }
  }
  std::ostringstream text, json;
  host::explain::writeText(report, text);
  host::explain::writeJson(report, json);
  EXPECT_EQ(text.str().find("Global graph"), std::string::npos) << text.str();
  EXPECT_NE(json.str().find("\"graph\": null,"), std::string::npos) << json.str();
}

struct NotReached {
  const char *what;
  std::function<void(std::string &)> editText;
  std::function<void(host::scene::Scene &)> editScene;
  const char *why;
};

TEST_F(ExplainTest, SaysWhyTheOverrideDoesNotReachASurface) {
  const NotReached cases[] = {
      {"shading off",
       [](std::string &t) { replace(t, "Enabled u8:1", "Enabled u8:0"); },
       {},
       "\"Global Shading Enabled\" is off on the master"},
      {"master off",
       {},
       [](host::scene::Scene &s) { s.masters().front().enabled = false; },
       "the Tessaline master is switched off"},
      {"no master",
       {},
       [](host::scene::Scene &s) { s.masters().clear(); },
       "the scene has no Tessaline master"},
      {"root unconnected",
       [](std::string &t) { replace(t, "Link \"Mix\" \"Out\" \"Surface\" \"Colour\"", ""); },
       {},
       "nothing is connected to the global graph's root"},
      {"shader off",
       {},
       [](host::scene::Scene &s) {
         for (host::scene::Surface *surface : s.surfaces()) {
           for (auto &slot : surface->shaders) slot.enabled = false;
         }
       },
       "the surface's veskTessaline shader is switched off"},
      {"override 0",
       [](std::string &t) {
         replace(t, "Link \"Mix\" \"Out\" \"Surface\" \"Colour\"",
                 "Link \"Mix\" \"Out\" \"Surface\" \"Colour\"\n"
                 "Link \"Both\" \"Out\" \"Surface\" \"Override\"");
       },
       {},
       "the global graph's Override input is 0 here"},
  };
  for (const NotReached &c : cases) {
    SCOPED_TRACE(c.what);
    resetAll();
    host::scene::Scene &scene = fixture(c.editText);
    if (c.editScene) c.editScene(scene);
    const host::explain::Report report = explain(scene);
    // Crate 2's surface: reached in the fixture; its Boolean Logic says 0.
    const host::explain::SurfaceReport &surface = report.objects.at(1).surfaces.at(0);
    EXPECT_FALSE(surface.reached);
    EXPECT_EQ(surface.why, c.why);
    EXPECT_TRUE(surface.changes.empty());
  }
}

}  // namespace

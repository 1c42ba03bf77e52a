#ifndef TESTS_SELECTION_FILTER_NODE_FIXTURE_H
#define TESTS_SELECTION_FILTER_NODE_FIXTURE_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <lwsdk/shading.h>

#include <host/blocks/load_state.h>
#include <host/blocks/save_state.h>
#include <host/panels/scripted_user.h>

#include "common/module_fixture.h"

namespace filter_testing {

// The Filter node's panel.
constexpr std::uint32_t kFilterBy = 0x9000, kPassThrough = 0x9001, kInvert = 0x9003,
                        kFilterText = 0x9004, kIncludeChildren = 0x9005, kLogic = 0x9006,
                        kFilterGroup = 0x9007, kWeightGroup = 0x9008, kPick = 0x9009,
                        kLogo = 0x900C, kThreshold = 0x900D, kWeightMap = 0x900E, kAbout = 0x900F;
// "Filter by" entries.
enum Popup : int {
  kNone = 0,
  kSurfaceListByObject = 1,
  kSurfaceListByScene = 2,
  kSurfaceName = 3,
  kItemList = 4,
  kItemName = 5,
  kObjectName = 6,
  kWeightMapValue = 7,
  kItemComment = 8,
};

// Where a sample is: its object item, its polygon (-1: none) and the points
// around it (-1: none) with their weights. Polygons and points are indices
// of the object's mesh.
struct At {
  LWItemID object = LWITEM_NULL;
  int polygon = -1;
  std::array<int, 4> points{-1, -1, -1, -1};
  std::array<double, 4> weights{};
};

// A scene of object files with surfaces and weight maps, object items that
// load them, nulls in a small hierarchy, and one Filter node in an editor.
//
//   wood.lwo   polygons 0 "Wood_Floor", 1 "wood", 2 "Metal"; weight map
//              "Dirt" on points 0-3 (point 0 has 0.9 on polygon 1)
//   jar.lwo    polygons 0 "Glass", 1 "Lid"; weight map "Wet"
//   vase.lwo   polygons 0 "Glass", 1 "Rim/Gold";  other/jar.lwo  polygon 0 "Glass"
//   items      Floor (wood), Jar and Jar clone (jar), Vase (vase, with
//              comment lines), Shelf jar (other/jar); nulls Car, Car (2),
//              Carpet, and Rig holding Wheel and Body
class FilterNodeTest : public ModuleTest {
 protected:
  void SetUp() override;

  static host::scene::Scene &scene() { return host::SceneServices::instance().scene(); }
  static host::panels::ClassicPanelService &classic() {
    return host::panels::ClassicPanelService::instance();
  }
  host::nodes::ModuleNode &node(const char *name = "Filter") const {
    return static_cast<host::nodes::ModuleNode &>(*editor_->node(name));
  }
  host::panels::XPanel &panel(const char *name = "Filter") const { return panelOf(node(name)); }
  // Chooses the kind and, for the pattern kinds, the pattern.
  void filterBy(Popup kind, const std::string &pattern = {}) const;

  // The node's "Logic" output for a sample.
  int logicAt(const At &at, const char *name = "Filter") const;
  static LWNodalAccess96 record(const At &at);
  void newTime() const { ASSERT_EQ(editor_->newTime(1, 1.0 / 30.0), nullptr); }

  // The node's settings as text blocks, and a node of the same server made
  // from them.
  std::string saved(const char *name = "Filter") const;
  host::nodes::ModuleNode &loaded(const std::string &text, const char *name) const;

  host::nodes::NodeEditor *editor_ = nullptr;
  LWItemID floor_ = 0, jar_ = 0, jarClone_ = 0, vase_ = 0, shelfJar_ = 0;
  LWItemID car_ = 0, car2_ = 0, carpet_ = 0, rig_ = 0, wheel_ = 0, body_ = 0;
};

}  // namespace filter_testing

#endif

// Deciding a sample allocates nothing in the module, whatever the kind of
// filter: what a kind needs of the scene is prepared at new time. The module
// is linked into this program, so that what it allocates goes through the
// counting operator new.
#include "common/counting_allocator.h"
#include "filter_node_fixture.h"
#include "selection/match_pattern.h"

extern "C" ModuleDescriptor _mod_descrip;

namespace filter_testing {
namespace {

class FilterAllocation : public FilterNodeTest {
 protected:
  static void SetUpTestSuite() {
    host::Host::instance().reset();
    host::Host::instance().attachModule(_mod_descrip, "tessaline (linked in)");
  }
};

TEST_F(FilterAllocation, DecidingASampleAllocatesNothing) {
  const char *kinds[] = {
      "FilterType 1\nFilter {\n  FilterString \"wood*|glass\"\n}\n",
      "FilterType 7\nFilter {\n  Surface \"Glass\"\n}\n",
      "FilterType 6\nFilter {\n  Object {\n    Name \"jar.lwo\"\n    Surface \"Glass\"\n  }\n}\n",
      "FilterType 2\nFilter {\n  FilterString \"Rig\"\n  IncludeChildren u8:1\n}\n",
      "FilterType 3\nFilter {\n  FilterString \"Jar\"\n}\n",
      "FilterType 5\nFilter {\n  FilterString \"*glow*\"\n}\n",
      "FilterType 8\nFilter {\n  Items {\n    Item \"Jar\"\n  }\n}\n",
      "FilterType 4\nFilter {\n  WeightMap \"Dirt\"\n}\n",
      "LogicOperation 3\nInvert u8:1\nFilterType 0\n",
  };
  const At samples[] = {
      {floor_, 0, {0, 1, 2, -1}, {0.2, 0.3, 0.5, 0.0}},
      {jar_, 0, {0, 1, 2, -1}, {1.0, 0.0, 0.0, 0.0}},
      {jarClone_, 1, {3, 4, 5, -1}, {1.0, 0.0, 0.0, 0.0}},
      {wheel_},
      {vase_, 0},
  };
  for (const char *kind : kinds) {
    SCOPED_TRACE(kind);
    editor_->clear();
    loaded(kind, "Filter");
    newTime();
    std::vector<LWNodalAccess96> records;
    for (const At &at : samples) records.push_back(record(at));
    // Once first: the host makes its mesh views once per thread.
    for (LWNodalAccess96 &access : records) {
      editor_->evaluateOutput("Filter", "Logic", reinterpret_cast<LWNodalAccess *>(&access));
    }
    int matched = 0;
    allocations = 0;
    counting = true;
    for (int round = 0; round < 50; ++round) {
      for (LWNodalAccess96 &access : records) {
        auto *nodal = reinterpret_cast<LWNodalAccess *>(&access);
        matched +=
            *static_cast<const int *>(editor_->evaluateOutput("Filter", "Logic", nodal).data());
        editor_->evaluateOutput("Filter", "Colour", nodal);
      }
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(matched, 0);
  }
}

// Frame preparation matches every name of a large scene: once a thread has
// matched a pattern and name as long, another call allocates nothing.
TEST(PatternAllocation, AWarmedThreadMatchesWithoutAllocating) {
  const std::string pattern = "*wood*|[a-c]?*_0\\1|" + std::string(100, '*');
  const std::string names[] = {std::string(300, 'a'), "Oak wood grain", "b1x_01", "glass"};
  for (const std::string &name : names) tessaline::matchPattern(pattern, name);
  allocations = 0;
  counting = true;
  int matched = 0;
  for (const std::string &name : names) matched += tessaline::matchPattern(pattern, name);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(matched, 3);
}

}  // namespace
}  // namespace filter_testing

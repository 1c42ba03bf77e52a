// What count_work measures and the goals its counts are held to: the cases
// by name (each a dump of callgrind's), and each goal as one case's count
// set against another's.
#ifndef BENCH_COUNT_COUNT_GOALS_H
#define BENCH_COUNT_COUNT_GOALS_H

#include <cstdint>
#include <string>
#include <vector>

#include "lit_surface.h"
#include "node_cases.h"

namespace bench {

// Every dump's name starts so: "count WORKLOAD CASE UNITS".
constexpr const char *kDumpPrefix = "count ";

// The scene sizes of the per-item cases.
constexpr std::int64_t kItemCounts[] = {100, 1000, 10000};

struct OverrideCase {
  const char *name;
  Setup setup;
};

inline std::vector<OverrideCase> overrideCases() {
  return {{"override/no-shader", Setup::NoOverride},
          {"override/master-off", Setup::OverrideDisabled},
          {"override/empty-graph", Setup::OverrideNothingConnected},
          {"override/global-constants", Setup::OverrideAllConstants},
          {"override/surface-graph-constants", Setup::SurfaceGraphAllConstants}};
}

// What one unit of a case is: a shading sample, or an item of the scene.
inline const char *unitOf(const std::string &name) {
  const bool items = name.rfind("frame-start/", 0) == 0 || name.rfind("convert/", 0) == 0;
  return items ? "item" : "sample";
}

struct CountGoal {
  enum class Kind {
    Ratio,  // instructions per unit of `name` over those of `base`
    Above,  // instructions per unit of `name` less those of `base`
    Own,    // instructions per unit of the module's own code in `name`
  };
  std::string label;
  std::string name, base;
  Kind kind = Kind::Ratio;
  double most = -1.0;  // the most the figure may be; negative: shown only
};

inline std::vector<CountGoal> countGoals() {
  using Kind = CountGoal::Kind;
  std::vector<CountGoal> goals = {
      // A switched-off override is the few tests that find it off. Against
      // no shader at all, the host's own work of calling any shader comes
      // on top: the headless host keeps one sample's node values for all
      // its plug-in calls and begins each call without publishing it anew,
      // so that work is a few instructions beside the module's.
      {"override: master switched off, the module's own instructions", "override/master-off", "",
       Kind::Own, 40},
      {"override: master switched off vs no shader", "override/master-off", "override/no-shader",
       Kind::Above, 40},
      // With nothing connected, one look at the graph's connections and the
      // glossiness round trip.
      {"override: master on, nothing connected vs master off", "override/empty-graph",
       "override/master-off", Kind::Above, 150},
      // The module copies the host's record, fills a nodal record and reads
      // 23 inputs through the host, where the surface's own graph reads them
      // in place; each input it calls was bound as the frame began.
      {"override: 23 constants vs the same in the surface graph", "override/global-constants",
       "override/surface-graph-constants", Kind::Ratio, 1.03},
  };
  for (const Case &c : nodeCases()) {
    if (c.base.empty()) continue;
    // A node costs about what the native constant in its place costs; a
    // light group is held to the goal its case names. The weight map
    // filter's reads of the map at the triangle's corners go through the
    // host's mesh queries, which answer from the map indexed for the frame.
    const double most = c.goal >= 0.0 ? c.goal : 1.1;
    goals.push_back({"node: " + c.name + " vs " + c.base, "node/" + c.name, "node/" + c.base,
                     Kind::Ratio, most});
  }
  goals.push_back({"lit global graph: ray depth 16 vs ray depth 1", "lit/depth-16", "lit/depth-1",
                   Kind::Ratio, 1.1});
  for (const char *what : {"frame-start", "convert"}) {
    const std::string base = std::string(what) + "/" + std::to_string(kItemCounts[0]);
    for (const std::int64_t items : {kItemCounts[1], kItemCounts[2]}) {
      goals.push_back({std::string(what) + ": per item, " + std::to_string(items) + " vs " +
                           std::to_string(kItemCounts[0]) + " items",
                       std::string(what) + "/" + std::to_string(items), base, Kind::Ratio,
                       items == kItemCounts[2] ? 1.5 : -1.0});
    }
  }
  return goals;
}

}  // namespace bench

#endif

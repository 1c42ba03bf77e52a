#ifndef TESSALINE_LIGHTING_LIGHT_RESTRICTION_H
#define TESSALINE_LIGHTING_LIGHT_RESTRICTION_H

// Light groups in force on one thread: the records that replace a sample's light queries while a
// group evaluates.

#include <lwsdk/shading.h>

#include "lighting/light_filter.h"

namespace tessaline {

// One light group in force on one thread: while it lasts, the sample's four
// light queries are replaced by ones that answer only for the admitted
// lights. Groups nest: a query passes only if every group in force admits
// the light, and is answered by the queries the outermost one found.
struct LightRestriction {
  // Up to this many admitted lights are listed in the record itself.
  static constexpr int kListed = 32;

  const LightSet *admitted = nullptr;
  LWLightQueries saved{};  // what was installed before this group
  // The group whose queries `saved` holds; null when they are the host's.
  const LightRestriction *outer = nullptr;
  // The end of the chain (this record when there is no outer one): its
  // saved queries are the host's.
  const LightRestriction *outermost = nullptr;
  LWNodalAccess *access = nullptr;
  // The lights that every group of the chain admits, worked out once as
  // the group begins, so that a query is a short scan; when `listed` is
  // false there were too many and a query asks each group in turn.
  bool listed = false;
  int count = 0;
  LWItemID lights[kListed];
};

// A Light Group node's group, for the scope of one evaluation: the record
// lives on the evaluating thread's stack and is current in the node slot.
class NodeLightScope {
 public:
  NodeLightScope(LWNodalAccess *access, const LightSet &admitted);
  ~NodeLightScope();
  NodeLightScope(const NodeLightScope &) = delete;
  NodeLightScope &operator=(const NodeLightScope &) = delete;

 private:
  LightRestriction record_;
  void *previous_;
};

// The global light group's restriction, begun and ended by separate calls
// (the shading service's beginLightGroup / endLightGroup). Begin returns
// the thread's previous global restriction as the token for end. Records
// are kept per thread and reused, so a sample allocates nothing.
void *beginGlobalLightRestriction(LWNodalAccess *access, const LightSet &admitted);
void endGlobalLightRestriction(void *token);

}  // namespace tessaline

#endif

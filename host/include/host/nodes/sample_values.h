// The values of node outputs worked out during one plug-in call that
// shades a sample, so that an output several inputs read is evaluated once.
#ifndef HOST_NODES_SAMPLE_VALUES_H
#define HOST_NODES_SAMPLE_VALUES_H

#include <algorithm>
#include <cstddef>

#include <lwsdk/node.h>
#include <lwsdk/shading.h>

#include "host/nodes/value.h"

namespace host::nodes {

class Output;

// While one plug-in call (a shader's evaluate, a surface graph's
// application) shades one sample, an output that feeds more than one input
// is evaluated for its first reader and its value handed to the later ones,
// but only where evaluating it again could not give another value:
//
//   - the reader's nodal record is the one the value was worked out from:
//     the same record, with the same contents (its light queries aside);
//   - and either the value did not depend on the lights (worked out under
//     the host's own light queries, none of which it asked, and no node
//     under it replaced them), or both the first reader and this one see
//     the host's own light queries. A record whose queries a node replaced
//     (a light group in force) reaches lights the host cannot see; a value
//     that asked them there is evaluated anew.
//
// Node values are taken to depend on nothing else of a call: the record,
// the node's settings and the lights. Made on the stack of the render
// thread for the call and current on that thread for its life; a call
// nested in it (a ray traced from inside) has its own. Allocates nothing,
// takes no lock.
class SampleValues {
 public:
  // `hostLights`: the light queries the host puts in the records it fills.
  explicit SampleValues(const LWLightQueries &hostLights);
  ~SampleValues();
  SampleValues(const SampleValues &) = delete;
  SampleValues &operator=(const SampleValues &) = delete;

  // The calling thread's; null outside every call.
  static SampleValues *current();

  // Begins the next plug-in call on the same sample and thread: the values
  // kept are forgotten, as a SampleValues of its own would start without
  // them. Cheaper than one per call, which would make itself the thread's
  // current anew; and lazy: no record is the call's yet, so the first
  // output it evaluates forgets them (sameRecord), and a call that asks
  // none costs nothing more.
  void beginCall() {
    record_ = nullptr;
    lightsAsked_ = false;
  }

  // Outputs a call keeps values of, at most; later ones are evaluated for
  // every reader.
  static constexpr int kKept = 8;

  // For Output::evaluate, on every evaluation in the call: notes a record
  // whose light queries a node replaced.
  void noteRecord(const LWNodalAccess *access) {
    if (access && !hostLights(*access)) lightsAsked_ = true;
  }
  // For Output::evaluate, for an output with more than one reader:
  // evaluates it or hands over the value kept. Returns as Output::evaluate.
  int evaluate(const Output &output, LWNodalAccess *access, ConnectionType want, void *value);
  // For the host's light queries: the value being worked out asked one.
  static void noteLightQuery();

 private:
  struct Kept {
    const Output *output;
    int written;
    bool lightFree;  // asked no light
    ValueStorage value;
  };
  static constexpr std::size_t kMostRecordBytes =
      std::max({sizeof(LWNodalAccess93), sizeof(LWNodalAccess95), sizeof(LWNodalAccess96)});

  bool hostLights(const LWNodalAccess &access) const;
  // Whether kept values may stand for `access`; forgets them when the
  // record is another one, or has changed.
  bool sameRecord(const LWNodalAccess *access);
  const Kept *find(const Output &output, bool plainLights) const;

  const LWLightQueries &hostLights_;
  SampleValues *previous_;
  const LWNodalAccess *record_ = nullptr;
  std::size_t recordBytes_ = 0;
  unsigned int generation_ = 0;  // counts the times the kept values were forgotten
  bool lightsAsked_ = false;     // by the value being worked out
  int count_ = 0;
  Kept kept_[kKept];
  alignas(8) unsigned char snapshot_[kMostRecordBytes];
};

}  // namespace host::nodes

#endif

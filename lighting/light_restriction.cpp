/*
 * Swaps a sample's four light queries for restricting ones while a light group is in force, and
 * passes each admitted query on to the queries that were installed before the outermost group. Two
 * thread slots hold the current record: one for Light Group node scopes and one for the global
 * group. Each restricting query reads its slot and walks the record chain through `admitting`. A
 * refused light answers dark or zero. `install` saves the installed table, links to any group
 * already installed, lists the admitted lights up front and only then swaps the table. Node scopes
 * keep their record on the stack; global groups take records from a per-thread pool and must end
 * in reverse order.
 */
#include "lighting/light_restriction.h"

#include <algorithm>
#include <memory>

#include "plexa/check.h"
#include "service/slots.h"

namespace tessaline {
namespace {

// Selects the thread slot. Node is for NodeLightScope and Global is for
// begin/endGlobalLightRestriction.
enum class Kind { Node, Global };

const plexa::ThreadSlot &slotOf(Kind kind) {
  return kind == Kind::Node ? slots::lightGroupRestriction() : slots::globalLightRestriction();
}

// Null when no group of that kind is in force on this thread.
const LightRestriction *current(Kind kind) {
  return static_cast<const LightRestriction *>(slotOf(kind).get());
}

// The innermost group's chain: null when some group refuses the light,
// else the outermost group, whose saved queries are the host's.
const LightRestriction *admitting(const LightRestriction *group, LWItemID light) {
  if (!group) return nullptr;
  // A listed record already holds the intersection of every group's admitted set, so one scan of
  // at most kListed ids decides for the whole chain.
  if (group->listed) {
    const LWItemID *end = group->lights + group->count;
    return std::find(group->lights, end, light) != end ? group->outermost : nullptr;
  }
  // Unlisted: each group's set is asked from the innermost outward, and the first miss refuses.
  // The last group visited is the outermost.
  const LightRestriction *outermost = nullptr;
  for (; group; group = group->outer) {
    PLEXA_DCHECK(group->admitted != nullptr);
    if (group->admitted->find(light) == group->admitted->end()) return nullptr;
    outermost = group;
  }
  return outermost;
}

template <Kind K>
int illuminate(LWItemID light, const double position[3], double direction[3], double colour[3]) {
  // A refused light, or a host table without this query, gives black colour and 0 instead of
  // leaving `colour` as the caller passed it.
  const LightRestriction *base = admitting(current(K), light);
  if (!base || !base->saved.illuminate) {
    colour[0] = colour[1] = colour[2] = 0.0;
    return 0;
  }
  return base->saved.illuminate(light, position, direction, colour);
}

template <Kind K>
int illuminateShadowed(LWItemID light, const double position[3], double direction[3],
                       double colour[3]) {
  const LightRestriction *base = admitting(current(K), light);
  if (!base || !base->saved.illuminateShadowed) {
    colour[0] = colour[1] = colour[2] = 0.0;
    return 0;
  }
  return base->saved.illuminateShadowed(light, position, direction, colour);
}

template <Kind K>
double shadowFraction(LWItemID light, const double position[3]) {
  const LightRestriction *base = admitting(current(K), light);
  return base && base->saved.shadowFraction ? base->saved.shadowFraction(light, position) : 0.0;
}

template <Kind K>
double intensity(LWItemID light, const double position[3]) {
  const LightRestriction *base = admitting(current(K), light);
  return base && base->saved.intensity ? base->saved.intensity(light, position) : 0.0;
}

// The tables for the two kinds hold different function instantiations, so `installedGroup` can
// tell from one pointer which slot owns the installed queries.
template <Kind K>
constexpr LWLightQueries kRestricting = {illuminate<K>, illuminateShadowed<K>, shadowFraction<K>,
                                         intensity<K>};

// The group whose restricting queries are installed now, if any.
const LightRestriction *installedGroup(const LWLightQueries &queries) {
  // Any other table, the host's included, gives null, so the new record becomes its own outermost.
  if (queries.illuminate == kRestricting<Kind::Node>.illuminate) return current(Kind::Node);
  if (queries.illuminate == kRestricting<Kind::Global>.illuminate) return current(Kind::Global);
  return nullptr;
}

// The lights of the chain ending in `record` that its own group admits too.
void listAdmitted(LightRestriction &record) {
  // Example: the outermost group admits {A,B,C}, so its list is {A,B,C}; an inner group admitting
  // {B,C,D} lists {B,C}. An outermost set of 40 lights stays unlisted, and so does every record
  // nested inside it.
  const LightSet &admitted = *record.admitted;
  record.count = 0;
  record.listed = false;
  if (!record.outer) {
    if (admitted.size() > std::size_t(LightRestriction::kListed)) return;
    for (LWItemID light : admitted) record.lights[record.count++] = light;
  } else {
    const LightRestriction &outer = *record.outer;
    if (!outer.listed) return;
    // An inner list is filtered from its outer list, so its count never exceeds the outer count,
    // which is at most kListed.
    for (int i = 0; i < outer.count; ++i) {
      if (admitted.count(outer.lights[i])) record.lights[record.count++] = outer.lights[i];
    }
  }
  record.listed = true;
}

void install(LightRestriction &record, LWNodalAccess *access, const LightSet &admitted,
             const LWLightQueries &queries) {
  record.admitted = &admitted;
  record.saved = access->lights;
  record.outer = installedGroup(access->lights);
  // Inherited from the outer record, so a listed lookup reaches the host's queries in one step.
  record.outermost = record.outer ? record.outer->outermost : &record;
  record.access = access;
  listAdmitted(record);
  access->lights = queries;
}

// A thread's global records: a few nested groups in place, deeper ones
// (a graph of nested Global Light Group nodes) on the heap.
constexpr int kPooledRecords = 16;
// Used like a stack: `takeRecord` hands out the next free entry and `giveBack` frees the last one.
thread_local LightRestriction pooledRecords[kPooledRecords];
thread_local int pooledInUse = 0;

LightRestriction *takeRecord() {
  // More than 16 nested global groups on one thread fall back to the heap.
  if (pooledInUse < kPooledRecords) return &pooledRecords[pooledInUse++];
  return new LightRestriction;
}

void giveBack(LightRestriction *record) {
  // The address range tells pooled records from heap ones.
  if (record >= pooledRecords && record < pooledRecords + kPooledRecords) {
    // Groups end in the reverse order of their beginning.
    PLEXA_DCHECK(pooledInUse > 0 && record == &pooledRecords[pooledInUse - 1]);
    --pooledInUse;
  } else {
    delete record;
  }
}

}  // namespace

// `previous_` is read before the new record is installed, so the destructor can put the outer
// scope back.
NodeLightScope::NodeLightScope(LWNodalAccess *access, const LightSet &admitted)
    : previous_(slotOf(Kind::Node).get()) {
  install(record_, access, admitted, kRestricting<Kind::Node>);
  try {
    slotOf(Kind::Node).set(&record_);
  } catch (...) {
    access->lights = record_.saved;
    throw;
  }
}

NodeLightScope::~NodeLightScope() {
  // Scopes nest: the innermost one ends first.
  PLEXA_DCHECK(slotOf(Kind::Node).get() == &record_);
  // Queries are restored before the slot, mirroring the constructor's order.
  record_.access->lights = record_.saved;
  try {
    slotOf(Kind::Node).set(previous_);
  } catch (...) {
    // The slot could be read a moment ago; nothing better can be done here.
  }
}

void *beginGlobalLightRestriction(LWNodalAccess *access, const LightSet &admitted) {
  // The previous slot value is the token that `endGlobalLightRestriction` puts back.
  void *previous = slotOf(Kind::Global).get();
  LightRestriction *record = takeRecord();
  install(*record, access, admitted, kRestricting<Kind::Global>);
  try {
    slotOf(Kind::Global).set(record);
  } catch (...) {
    // Undo in reverse: restore the queries, then return the record to the pool before rethrowing.
    access->lights = record->saved;
    giveBack(record);
    throw;
  }
  return previous;
}

void endGlobalLightRestriction(void *token) {
  auto *record = static_cast<LightRestriction *>(slotOf(Kind::Global).get());
  // The slot is reset to the token before the record is given back. With no current record, only
  // that reset happens.
  slotOf(Kind::Global).set(token);
  if (!record) return;
  record->access->lights = record->saved;
  giveBack(record);
}

}  // namespace tessaline

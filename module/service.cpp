// The "veskTessalineServices" global: the table through which every server of
// the module reaches the one shared shading state.
#include <cstring>

#include <lwsdk/handler.h>
#include <lwsdk/host.h>

#include "override/sample_override.h"
#include "override/shading_state.h"
#include "plexa/adaptors.h"
#include "plexa/host_words.h"
#include "service/shading_service.h"
#include "service/slots.h"

namespace tessaline {

namespace {

// Every table entry below forwards to the one GlobalShadingState instance; the table holds plain
// function pointers, so each forwarder is a free function.
GlobalShadingState &state() {
  return GlobalShadingState::instance();
}

int revision() {
  return kServiceRevision;
}
void acquire() {
  state().acquire();
}
void release() {
  state().release();
}
LWError init(int mode) {
  return state().init(mode);
}
void cleanup() {
  state().cleanup();
}
LWError newTime(LWFrame frame, LWTime time) {
  return state().newTime(frame, time);
}
unsigned int flags() {
  return overrideFlags();
}
short getState() {
  return state().getState();
}
void setState(short value) {
  state().setState(value);
}
void openEditor() {
  state().openEditor();
}
// The sample being evaluated on the calling thread, or null outside an evaluation.
const LWShaderAccess *currentSample() {
  return static_cast<const LWShaderAccess *>(slots::currentSample().get());
}
void reset() {
  state().reset();
}

// Null when the state has no global light group; the token is handed back to endLightGroup.
void *beginLightGroup(LWNodalAccess *access) {
  GlobalLightGroup *group = state().lightGroup();
  return group ? group->begin(access) : nullptr;
}
void endLightGroup(void *token) {
  if (GlobalLightGroup *group = state().lightGroup()) group->end(token);
}
// Frame and time are ignored; the group only refreshes.
void lightGroupNewTime(LWFrame, LWTime) {
  if (GlobalLightGroup *group = state().lightGroup()) group->refresh();
}
LWError loadLightGroup(const LWLoadState *s) {
  GlobalLightGroup *group = state().lightGroup();
  // A missing group or missing state is not an error, so null is returned.
  if (!group || !s) return nullptr;
  plexa::LoadState wrapper(s);
  return group->load(wrapper);
}
LWError saveLightGroup(const LWSaveState *s) {
  GlobalLightGroup *group = state().lightGroup();
  if (!group || !s) return nullptr;
  plexa::SaveState wrapper(s);
  group->save(wrapper);
  return nullptr;
}
void setUseLightGroup(int flag) {
  if (GlobalLightGroup *group = state().lightGroup()) group->setUseByShader(flag != 0);
}
int getUseLightGroup() {
  const GlobalLightGroup *group = state().lightGroup();
  return group && group->useByShader() ? 1 : 0;
}
void editLightGroup() {
  if (GlobalLightGroup *group = state().lightGroup()) group->edit();
}
// Rebuilt on every call into one static vector, so the returned pointer holds only until the next
// call. An empty or absent group yields just the LWITEM_NULL terminator.
const LWItemID *lightGroupUseItems() {
  static std::vector<LWItemID> used;
  LightSet lights;
  if (const GlobalLightGroup *group = state().lightGroup()) group->filters().useItems(lights);
  used.assign(lights.begin(), lights.end());
  used.push_back(LWITEM_NULL);
  return used.data();
}
void lightGroupChangeID(const LWItemID *pairs) {
  if (GlobalLightGroup *group = state().lightGroup()) group->changeID(pairs);
}

LWError loadGraph(const LWLoadState *s) {
  return state().loadGraph(s);
}
LWError saveGraph(const LWSaveState *s) {
  return state().saveGraph(s);
}

// Example: 9.2 against 9.3 is older; 9.3 and 10.0 are not.
bool olderThan(plexa::HostVersion v, int major, int minor) {
  return v.major < major || (v.major == major && v.minor < minor);
}

}  // namespace

// Entries follow the field order of veskNodalShadingFuncs. `evaluate` starts as evaluateOverride96
// and is replaced on each activation.
veskNodalShadingFuncs &shadingServiceTable() {
  static veskNodalShadingFuncs table = {
      revision,
      acquire,
      release,
      init,
      cleanup,
      newTime,
      evaluateOverride96,
      flags,
      getState,
      setState,
      openEditor,
      currentSample,
      reset,
      beginLightGroup,
      endLightGroup,
      lightGroupNewTime,
      loadLightGroup,
      saveLightGroup,
      setUseLightGroup,
      getUseLightGroup,
      editLightGroup,
      loadGraph,
      saveGraph,
      lightGroupUseItems,
      lightGroupChangeID,
  };
  return table;
}

int activateShadingService(int version, GlobalFunc *global, void *local, void *) {
  if (version < 1) return AFUNC_BADVERSION;
  return plexa::adaptor::activate(
      global, "An exception occured in ServiceGlobal::Activate():", [&]() -> int {
        auto &service = plexa::adaptor::local<LWGlobalService>(local);
        // Cleared first, so every rejecting path leaves the host without a table.
        service.data = nullptr;
        if (!service.id || std::strcmp(service.id, kServiceName) != 0) {
          return AFUNC_BADVERSION;
        }
        const plexa::HostVersion host = plexa::hostVersion();
        // Hosts before 9.3 are refused.
        if (olderThan(host, 9, 3)) return AFUNC_BADVERSION;
        // The sample records differ by host version.
        shadingServiceTable().evaluate = evaluateFor(host.major, host.minor);
        service.data = &shadingServiceTable();
        return AFUNC_OK;
      });
}

}  // namespace tessaline

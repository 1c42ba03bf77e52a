#ifndef TESSALINE_SERVICE_SHADING_SERVICE_H
#define TESSALINE_SERVICE_SHADING_SERVICE_H

// The table behind the "veskTessalineServices" global: the one road to the
// scene-wide graph that the master, the shader and the nodes share.

#include <lwsdk/io.h>
#include <lwsdk/module.h>
#include <lwsdk/types.h>

extern "C" {

struct veskNodalShadingFuncs {
  int (*revision)();
  void (*acquire)();
  void (*release)();
  LWError (*init)(int mode);
  void (*cleanup)();
  LWError (*newTime)(LWFrame frame, LWTime time);
  // Per sample, on render threads.
  void (*evaluate)(LWShaderAccess *access);
  unsigned int (*flags)();
  short (*getState)();
  void (*setState)(short state);
  void (*openEditor)();
  // The sample being shaded on the calling thread, as it arrived; null
  // outside an evaluation.
  const LWShaderAccess *(*currentSample)();
  void (*reset)();
  void *(*beginLightGroup)(LWNodalAccess *access);
  void (*endLightGroup)(void *token);
  void (*lightGroupNewTime)(LWFrame frame, LWTime time);
  LWError (*loadLightGroup)(const LWLoadState *state);
  LWError (*saveLightGroup)(const LWSaveState *state);
  void (*setUseLightGroup)(int flag);
  int (*getUseLightGroup)();
  void (*editLightGroup)();
  LWError (*loadGraph)(const LWLoadState *state);
  LWError (*saveGraph)(const LWSaveState *state);
};
}

namespace tessaline {

constexpr const char *kServiceName = "veskTessalineServices";
constexpr const char *kComRingTopic = "veskTessalineComRing";
constexpr int kServiceRevision = 2;

// The table published to the host.
veskNodalShadingFuncs &shadingServiceTable();
// The "Global" activation of the service.
int activateShadingService(int version, GlobalFunc *global, void *local, void *serverData);

}  // namespace tessaline

#endif

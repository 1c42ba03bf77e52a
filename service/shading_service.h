#ifndef TESSALINE_SERVICE_SHADING_SERVICE_H
#define TESSALINE_SERVICE_SHADING_SERVICE_H

// The table behind the "veskTessalineServices" global: the one road to the
// scene-wide graph that the master, the shader and the nodes share.

#include <lwsdk/io.h>
#include <lwsdk/module.h>
#include <lwsdk/types.h>

#include "plexa/server_declaration.h"

extern "C" {

// The module's servers reach the shared state only through these 23 entries.
// "Main thread" means the host's main (interface) thread; "render thread"
// means any thread the host shades samples on. The
// servers call the entries from inside their own host callbacks, so a failure
// that escapes an entry reaches that callback's barrier, which reports it. An
// LWError answer is null for success, otherwise a text the caller hands on to
// the host as its own result. While no graph exists (no server holds the
// service), the entries that reach the graph or the light group do nothing
// and answer null or 0.
struct veskNodalShadingFuncs {
  // Any thread. kServiceRevision; a user that needs a newer table than the
  // one it finds must not call the entries it lacks.
  int (*revision)();
  // Main thread, when a master, shader or node that uses the service is made
  // (acquire) or destroyed (release). The first user creates the global
  // graph and the global light group, the last one destroys them; a release
  // without an acquire is ignored.
  void (*acquire)();
  void (*release)();
  // Main thread, from every global shader's render init (one per surface
  // carrying it), before the frames of a render. Looks for an enabled master, then initialises the
  // graph's nodes. Non-null: the text of the node that refused; the shader returns it to the host,
  // which does not render.
  LWError (*init)(int mode);
  // Main thread, from every global shader's cleanup after a render.
  void (*cleanup)();
  // Main thread, from every global shader before each frame. Refreshes the
  // global light group and prepares the graph's nodes for the frame.
  // Non-null: the text of the node that refused; the shader returns it to the
  // host, which does not render the frame.
  LWError (*newTime)(LWFrame frame, LWTime time);
  // Render threads, once per sample of a surface that carries the global
  // shader; no lock, no allocation. Applies the graph to the sample in place
  // and leaves it untouched while the override is off. The layout of the
  // record depends on the host version and is chosen at activation.
  void (*evaluate)(LWShaderAccess *access);
  // Main thread, when the host asks the global shader which sample fields it
  // needs. 0: no more than the host gives every shader.
  unsigned int (*flags)();
  // Main thread. The override's switch, as the master's panel and its saved
  // "Enabled" block show it: 0 off (samples pass unchanged), otherwise on.
  short (*getState)();
  void (*setState)(short state);
  // Main thread, from a panel button: opens the global graph in the host's
  // node editor.
  void (*openEditor)();
  // Render threads, inside an evaluation of the global graph: the sample
  // being shaded on the calling thread, as it arrived. Null outside an
  // evaluation (a node evaluated in a surface's own graph): the caller has no
  // surface values to hand on and sets nothing. The shader keeps the sample
  // only while a node that reads it lives (slots::addSampleReader), so a
  // caller counts itself in first.
  const LWShaderAccess *(*currentSample)();
  // Main thread, when the master goes: replaces the graph with an empty one,
  // so that shaders left in the scene change nothing.
  void (*reset)();
  // Render threads, by the Global Light Group node around the evaluation of
  // its input: begin puts the scene's global light group in force on the
  // calling thread and answers a token that end, on the same thread, takes
  // back. Null: no light group is in force (none exists, or it filters
  // nothing); end takes whatever begin answered.
  void *(*beginLightGroup)(LWNodalAccess *access);
  void (*endLightGroup)(void *token);
  // Main thread, before a frame: re-reads which lights the global light group
  // admits. No server calls it: newTime does the same for the global shader.
  void (*lightGroupNewTime)(LWFrame frame, LWTime time);
  // Main thread, from the master's load and save, inside its "LightGroup"
  // block. Non-null: the text of the filter setting that could not be read;
  // the master goes on with the other blocks.
  LWError (*loadLightGroup)(const LWLoadState *state);
  LWError (*saveLightGroup)(const LWSaveState *state);
  // Main thread. Whether the global shader applies the global light group to
  // every surface: 0 no (also when no group exists), 1 yes.
  void (*setUseLightGroup)(int flag);
  int (*getUseLightGroup)();
  // Main thread, from a panel button: the modal panel of the global light
  // group.
  void (*editLightGroup)();
  // Main thread, from the master's load and save, inside its "Nodes" block.
  // Non-null: the graph could not be read or written. The master's load
  // returns the text to the host as its own result; its save goes on with the
  // next block.
  LWError (*loadGraph)(const LWLoadState *state);
  LWError (*saveGraph)(const LWSaveState *state);
  // Main thread, from the master's item callbacks: the global light group
  // picks lights by id and is saved with the master, so the application's
  // renumbering reaches it through the master. useItems answers the lights
  // its list holds, ended by LWITEM_NULL, valid until the next call; changeID
  // takes the application's pairs (old, new), ended by an old id of
  // LWITEM_NULL.
  const LWItemID *(*lightGroupUseItems)();
  void (*lightGroupChangeID)(const LWItemID *pairs);
};
}

namespace tessaline {

constexpr const char *kServiceName = "veskTessalineServices";
constexpr const char *kComRingTopic = "veskTessalineComRing";
constexpr int kServiceRevision = 2;

// The table published to the host.
veskNodalShadingFuncs &shadingServiceTable();
// The service's server: a global with no panel, named by the product.
constexpr plexa::ServerDeclaration kShadingServiceServer{kServiceName, "vesk tessaline"};
// The "Global" activation of the service.
int activateShadingService(int version, GlobalFunc *global, void *local, void *serverData);

}  // namespace tessaline

#endif

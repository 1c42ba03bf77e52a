// The `explain` verb's engine: runs the scene's plug-ins into one frame as a
// render does, then asks the module's own nodes and shaders, through the
// host interface only, what they do to every object and surface.
#ifndef HOST_EXPLAIN_EXPLAIN_H
#define HOST_EXPLAIN_EXPLAIN_H

#include "host/explain/report.h"
#include "host/scene/scene.h"
#include "host/shading/record_layout.h"

namespace host::explain {

// Verdicts come from evaluating the nodes' outputs through the node graph on
// a sample at the centre of a polygon of each surface; changes from shading
// that sample through the surface's veskTessaline shaders; the lights a group
// admits from the light queries that reach the host while the group
// evaluates; the reasons from the nodes' saved data (docs/explain.md).
//
// The module must be loaded and the scene be the current one. Sends the
// render-start event, init and new-time for `frame` (at `framesPerSecond`),
// then cleanup and the render-finish event, as a one-frame render would.
// Throws what a render would throw (a camera missing, a plug-in refusing the
// frame). Main thread.
Report explainScene(scene::Scene &scene, shading::RecordLayout layout, int frame,
                    double framesPerSecond);

}  // namespace host::explain

#endif

#ifndef TESSALINE_OVERRIDE_SAMPLE_OVERRIDE_H
#define TESSALINE_OVERRIDE_SAMPLE_OVERRIDE_H

// The per-sample application of the global graph, one entry per sample record layout.

#include <lwsdk/shading.h>

namespace tessaline {

// Applies the global graph to one shading sample, in the record layout of
// one host version range. Runs on render threads: reads the shared graph,
// keeps everything else on the calling thread's stack.
void evaluateOverride93(LWShaderAccess *access);
void evaluateOverride95(LWShaderAccess *access);
void evaluateOverride96(LWShaderAccess *access);

// The shader flags the connected root inputs call for.
unsigned int overrideFlags();

using EvaluateFunction = void (*)(LWShaderAccess *);
// The build for a host version: 9.3 and 9.4, 9.5, or 9.6 and later.
EvaluateFunction evaluateFor(int major, int minor);

}  // namespace tessaline

#endif

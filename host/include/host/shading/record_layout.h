// Which of the three layouts of the per-sample records (shader access and
// nodal access, lwsdk/shading.h) the host fills, by the version it plays.
#ifndef HOST_SHADING_RECORD_LAYOUT_H
#define HOST_SHADING_RECORD_LAYOUT_H

#include <cstdint>

#include "host/identity.h"

namespace host::shading {

// 9.3 and 9.4 share the oldest layout; 9.5 has its own; 9.6 and every later
// version (10, 11) share the newest.
enum class RecordLayout { V93, V95, V96 };

// The layout of a "Product Info" word. Versions before 9.3 have no shader
// record this module can read; they get the oldest layout so that a host
// playing 9.2 still renders (without module shaders, which refuse it).
RecordLayout layoutForProductInfo(std::uint32_t productInfo);
// The layout of the version the host plays now.
RecordLayout layoutFor(const HostIdentity &identity);

// The `layout` member of a record in that layout: LWSHADING_LAYOUT_93, _95
// or _96.
int layoutNumber(RecordLayout layout);

// The "ShaderHandler" version a shader is activated with: 5 up to 9.5, 6 from
// 9.6 on, the interface revision that came with the newest record. Version 4
// (older hosts) is never offered, since this host plays no version before 9.2
// and the module reads the records of 9.3 onwards.
int shaderVersion(RecordLayout layout);

// "9.3", "9.5", "9.6": for messages and test names.
const char *toString(RecordLayout layout);

}  // namespace host::shading

#endif

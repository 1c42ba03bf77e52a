/*
 * Maps the host's product version to one of three shading record layouts, and each layout to the
 * SDK's layout constant, a shader version and a display label. Version 9.6 and later, including
 * any major above 9, gives V96; exactly 9.5 gives V95; anything older falls back to V93.
 */
#include "host/shading/record_layout.h"

#include <lwsdk/host.h>
#include <lwsdk/shading.h>

namespace host::shading {

RecordLayout layoutForProductInfo(std::uint32_t productInfo) {
  const unsigned major = LWINF_GETMAJOR(productInfo);
  const unsigned minor = LWINF_GETMINOR(productInfo);
  if (major > 9 || (major == 9 && minor >= 6)) return RecordLayout::V96;
  if (major == 9 && minor == 5) return RecordLayout::V95;
  return RecordLayout::V93;
}

RecordLayout layoutFor(const HostIdentity &identity) {
  return layoutForProductInfo(identity.productInfo());
}

int layoutNumber(RecordLayout layout) {
  switch (layout) {
    case RecordLayout::V93:
      return LWSHADING_LAYOUT_93;
    case RecordLayout::V95:
      return LWSHADING_LAYOUT_95;
    case RecordLayout::V96:
      break;
  }
  return LWSHADING_LAYOUT_96;
}

int shaderVersion(RecordLayout layout) {
  // Only V96 gets shader version 6; V93 and V95 both get 5.
  return layout == RecordLayout::V96 ? 6 : 5;
}

const char *toString(RecordLayout layout) {
  switch (layout) {
    case RecordLayout::V93:
      return "9.3";
    case RecordLayout::V95:
      return "9.5";
    case RecordLayout::V96:
      break;
  }
  return "9.6";
}

}  // namespace host::shading

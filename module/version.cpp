// The module's version, kept in the file as an "@(#)" mark: `strings` and
// `what` show it, and tools such as `tessaline-host --version` read it
// without loading the module.
#include "module/version.h"

#include <tessaline_version.h>

namespace tessaline {

const char kVersionMark[] = "@(#)tessaline " TESSALINE_VERSION;

}  // namespace tessaline

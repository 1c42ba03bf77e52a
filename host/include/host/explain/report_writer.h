// The explain report as a person reads it and as tools read it (the JSON
// form is described, field by field, in docs/explain.md).
#ifndef HOST_EXPLAIN_REPORT_WRITER_H
#define HOST_EXPLAIN_REPORT_WRITER_H

#include <iosfwd>

#include "host/explain/report.h"

namespace host::explain {

void writeText(const Report &report, std::ostream &out);
// One JSON object, keys in a fixed order, ending with a newline.
void writeJson(const Report &report, std::ostream &out);

}  // namespace host::explain

#endif

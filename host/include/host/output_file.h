// A file a verb writes whole at its end, or not at all: pictures, pages,
// graph drawings.
#ifndef HOST_OUTPUT_FILE_H
#define HOST_OUTPUT_FILE_H

#include <string>

namespace host {

// Throws std::runtime_error "PATH: cannot write the WHAT: REASON" when the
// file could not be written there (no such folder, a folder of that name, no
// permission), leaving what is there alone. For a check before the work.
void checkWritable(const std::string &path, const std::string &what = "file");

// Writes `bytes` to a file beside `path`, then renames it over `path`, so a
// failure leaves neither a partial file nor a changed one. Throws
// std::runtime_error as checkWritable does.
void writeWhole(const std::string &path, const std::string &bytes,
                const std::string &what = "file");

}  // namespace host

#endif

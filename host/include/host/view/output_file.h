// A file a verb writes whole at its end, or not at all.
#ifndef HOST_VIEW_OUTPUT_FILE_H
#define HOST_VIEW_OUTPUT_FILE_H

#include <string>

namespace host::view {

// Throws std::runtime_error naming `path` and the reason when the file
// could not be written there (no such folder, a folder of that name, no
// permission), leaving what is there alone. For a check before the work.
void checkWritable(const std::string &path);

// Writes `bytes` to a file beside `path`, then renames it over `path`, so a
// failure leaves neither a partial file nor a changed one. Throws
// std::runtime_error naming `path` and the reason.
void writeWhole(const std::string &path, const std::string &bytes);

}  // namespace host::view

#endif

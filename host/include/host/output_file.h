// The one way the host writes a file: pictures, pages, graph drawings,
// scenes, and the files a module saves through "File IO". A file is written
// whole or not at all, and what the user pointed at stays what it was:
// - a regular file (or none yet) is replaced from a new, uniquely named
//   temporary file beside it, flushed to the disk before the rename, with
//   the old file's mode and owner;
// - a symbolic link is followed, and the file it leads to is replaced so;
// - a device, a FIFO or a terminal is written where it is, and every failed
//   write is reported;
// - a regular file with a second name (a hard link) is refused: replacing it
//   would part the names, writing it in place could leave both half-written;
// - where the folder takes no new file but the file itself may be written,
//   the file is written in place, and a note says so.
#ifndef HOST_OUTPUT_FILE_H
#define HOST_OUTPUT_FILE_H

#include <string>

namespace host {

// Throws std::runtime_error "PATH: cannot write the WHAT: REASON" when the
// file could not be written there (no such folder, a folder of that name, no
// permission, a hard link), leaving what is there alone. For a check before
// the work; a FIFO is not opened, so no reader sees an empty stream.
void checkWritable(const std::string &path, const std::string &what = "file");

// Writes `bytes` as above. Throws std::runtime_error as checkWritable does;
// a regular file is then as it was. Safe to call from several threads, also
// for one path: the last rename wins and no one sees a torn file.
void writeWhole(const std::string &path, const std::string &bytes,
                const std::string &what = "file");

// Told, one line "PATH: what happened" each time, when writeWhole wrote a
// regular file in place; null, the default, tells no one. Set once, before
// any writing.
using OutputNote = void (*)(const std::string &note);
void setOutputNotes(OutputNote note);

}  // namespace host

#endif

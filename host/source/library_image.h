// What the host checks of a module file before the system's loader sees it:
// a loader maps the file's parts where its headers say they are, and a part
// past the end of a cut-short file faults the process (SIGBUS) instead of
// failing the load.
#ifndef HOST_SOURCE_LIBRARY_IMAGE_H
#define HOST_SOURCE_LIBRARY_IMAGE_H

#include <string>

namespace host {

// Reads the headers of an ELF or a Windows (PE) library, in bounded pieces,
// and checks that its headers, segments, section table and sections lie
// within the file. Throws LoadError naming the file and the first part that
// does not: "not a module file (...)" for other files, "damaged module file:
// ..." for one cut short or with headers that point outside it.
void checkLibraryImage(const std::string &path);

}  // namespace host

#endif

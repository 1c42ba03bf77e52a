// The module's version as a text kept in the module file.
#ifndef MODULE_VERSION_H
#define MODULE_VERSION_H

namespace tessaline {

// "@(#)tessaline MAJOR.MINOR.PATCH"; the text after the four-character mark
// is what a person reads.
extern const char kVersionMark[];

}  // namespace tessaline

#endif

// The panel check of a name pattern: what in it cannot match what was meant.
#ifndef TESSALINE_SELECTION_PATTERN_SYNTAX_H
#define TESSALINE_SELECTION_PATTERN_SYNTAX_H

#include <string>
#include <string_view>

namespace tessaline {

// What in a name pattern cannot match what its writer meant, in words for
// the panel beside the pattern: an empty pattern, an empty alternative
// ("a||b", or a "|" at either end), a "\" with nothing after it, a "[" never
// closed by "]", a class range written upside down ("[z-a]"). Several are
// joined by "; "; "" when the pattern reads as meant.
//
// Reads the pattern as the matcher does (alternatives split at every "|",
// positions counted from 1) but decides nothing about matching. Main
// thread, when a panel asks; allocates.
std::string patternWarnings(std::string_view pattern);

}  // namespace tessaline

#endif

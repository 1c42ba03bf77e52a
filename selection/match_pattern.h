#ifndef TESSALINE_SELECTION_MATCH_PATTERN_H
#define TESSALINE_SELECTION_MATCH_PATTERN_H

// Matching names against the patterns users type.

#include <string>

namespace tessaline {

// The module's one rule for matching names against what a user typed:
// case-insensitive (ASCII), alternatives separated by "|", each a pattern
// that must cover the whole name. "*" stands for one or more characters, "?"
// for exactly one, "[a-cx]" for one of a class (no negation; "\" quotes a
// character inside it), and "\" outside a class makes the next character
// literal. An empty pattern matches nothing.
//
// Used when a frame's selection is prepared, never per sample: it works on
// copies and may allocate.
bool matchPattern(std::string pattern, std::string name);

}  // namespace tessaline

#endif

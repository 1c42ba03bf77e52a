#ifndef TESSALINE_SELECTION_MATCH_PATTERN_H
#define TESSALINE_SELECTION_MATCH_PATTERN_H

// Matching names against the patterns users type.

#include <string_view>

namespace tessaline {

// The module's one rule for matching names against what a user typed:
// case-insensitive (ASCII), alternatives separated by "|", each a pattern
// that must cover the whole name. "*" stands for one or more characters, "?"
// for exactly one, "[a-cx]" for one of a class (no negation; "\" quotes a
// character inside it), and "\" outside a class makes the next character
// literal. An empty pattern matches nothing.
//
// Used when a frame's selection is prepared, never per sample. Takes time
// in proportion to the pattern's length times the name's, however many
// stars; a thread's first calls allocate room that later ones reuse.
bool matchPattern(std::string_view pattern, std::string_view name);

}  // namespace tessaline

#endif

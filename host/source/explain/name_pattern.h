// The selection nodes' name patterns as the artist's guide describes them
// (docs/guide.md, "Names and patterns"), read by the host on its own so that a reason's "matches"
// is the host's finding, which the report then checks against the module's answer.
#ifndef HOST_SOURCE_EXPLAIN_NAME_PATTERN_H
#define HOST_SOURCE_EXPLAIN_NAME_PATTERN_H

#include <string_view>

namespace host::explain {

// Case is ignored (ASCII), "|" separates alternatives, "*" is one or more
// characters, "?" one, "[...]" one of a set, "\" makes the next character
// literal; an empty pattern matches nothing. Time bounded by the product of
// the two lengths.
bool patternMatches(std::string_view pattern, std::string_view name);

}  // namespace host::explain

#endif

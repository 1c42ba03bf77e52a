// "Did you mean ...?": the known name closest to one a user mistyped.
#ifndef HOST_SUGGEST_H
#define HOST_SUGGEST_H

#include <string>
#include <vector>

namespace host {

// The name in `known` nearest to `given` (letter case aside) when it is near
// enough to be a slip of the fingers; "" otherwise.
std::string closestName(const std::string &given, const std::vector<std::string> &known);

// " (did you mean X?)" or "" when no known name is close; ready to append.
std::string didYouMean(const std::string &given, const std::vector<std::string> &known);

// "A, B, C": names joined for messages.
std::string joinNames(const std::vector<std::string> &names);

}  // namespace host

#endif

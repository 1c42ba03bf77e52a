// The one-line summary a panel shows of what its settings select.
#ifndef TESSALINE_SELECTION_SELECTION_SUMMARY_H
#define TESSALINE_SELECTION_SELECTION_SUMMARY_H

#include <cstddef>
#include <string>
#include <vector>

namespace tessaline {

// How many names a panel line shows before "...".
inline constexpr std::size_t kSummaryNames = 3;

// The line a panel shows for what a setting selects: "3 of 12 surfaces:
// Wood_Floor, Wood_Wall, Wood_Trim", the first kSummaryNames of `chosen`
// and ", ..." after them when there are more; "0 of 12 surfaces" for none.
// `noun` is plural ("surfaces", "objects", "lights").
std::string selectionSummary(const std::vector<std::string> &chosen, std::size_t total,
                             const char *noun);

}  // namespace tessaline

#endif

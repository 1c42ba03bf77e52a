/*
 * Builds a panel's summary line: the count, the total and the noun, then up to kSummaryNames
 * names. When more were chosen, ", ..." follows, so 5 of 12 reads "5 of 12 surfaces: a, b, c,
 * ...".
 */
#include "selection/selection_summary.h"

namespace tessaline {

std::string selectionSummary(const std::vector<std::string> &chosen, std::size_t total,
                             const char *noun) {
  std::string text = std::to_string(chosen.size()) + " of " + std::to_string(total) + " " + noun;
  for (std::size_t i = 0; i < chosen.size() && i < kSummaryNames; ++i) {
    text += (i == 0 ? ": " : ", ") + chosen[i];
  }
  if (chosen.size() > kSummaryNames) text += ", ...";
  return text;
}

}  // namespace tessaline

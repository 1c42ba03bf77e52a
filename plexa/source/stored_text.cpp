/*
 * Checks entered text against the longest length a field of the given size can store. Longer text
 * triggers an error message naming the field and both lengths, and the check returns false.
 */
#include "plexa/stored_text.h"

#include <string>

#include "plexa/message.h"

namespace plexa {

bool acceptStoredText(std::string_view text, const char *field, int size) {
  const std::size_t longest = longestStoredText(size);
  if (text.size() <= longest) return true;
  const std::string line = std::string("\"") + field + "\" keeps at most " +
                           std::to_string(longest) + " characters when saved; the " +
                           std::to_string(text.size()) + " entered were not taken.";
  // A temporary LWMessage, so nothing is shown when the host message functions are missing.
  LWMessage().error("tessaline: text too long to be saved", line.c_str());
  return false;
}

}  // namespace plexa

// Reading a module's XPanel hint array word by word, without trusting it:
// a hint array carries no length, so every read is bounded.
#ifndef HOST_PANELS_HINTS_H
#define HOST_PANELS_HINTS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <lwsdk/xpanel.h>

namespace host::panels {

// No panel needs more; an array without its end word within this many words
// is taken as malformed rather than read further.
inline constexpr std::size_t kMaxHintWords = 4096;
// The most entries a list a hint points at (ids, texts) may have.
inline constexpr std::size_t kMaxListEntries = 1024;

// One hint: its tag and the words after it.
struct HintWords {
  std::uint32_t tag = 0;
  std::vector<LWXPanelHint> arguments;   // the fixed arguments
  std::vector<LWXPanelHint> inlineList;  // tags with bit 0x80: the list, without its 0
};

struct SplitHints {
  std::vector<HintWords> hints;
  std::string error;  // empty when the array was read to its end word
  bool ok() const { return error.empty(); }
};

// The fixed argument count of a tag (low seven bits of its low byte) and
// whether an inline list ended by 0 follows them (bit 0x80).
std::size_t fixedArgumentCount(std::uint32_t tag);
bool hasInlineList(std::uint32_t tag);

// "0x3D014503".
std::string hexWord(std::uint64_t word);

// Splits `words` into hints up to the end word. A null array is empty. Fails,
// with no hints, when a word in a tag's place does not have the tag byte
// 0x3D at the top (the array is out of step), or when no end word comes
// within kMaxHintWords words.
SplitHints splitHints(const LWXPanelHint *words);

// The entries of a list ended by 0 (ids) or by a null pointer (texts). Empty
// optional when `list` is null or has no end within kMaxListEntries.
std::optional<std::vector<std::uint32_t>> readIdList(const std::uint32_t *list);
std::optional<std::vector<std::string>> readTextList(const char *const *list);

}  // namespace host::panels

#endif

/*
 * Splits a zero-ended array of hint words into separate hints, and reads zero- or null-ended id
 * and text lists, with a cap on length for each. Each hint starts with a tag word whose top byte
 * is 0x3D. The tag's low seven bits give how many fixed argument words follow it, and its 0x80 bit
 * says a zero-ended inline list follows those. A malformed hint array gives no hints and an error
 * text.
 */
#include "host/panels/hints.h"

#include <cstdio>

namespace host::panels {
namespace {

constexpr std::uint32_t kTagByte = 0x3D;
constexpr std::uint32_t kInlineListBit = 0x80;
constexpr std::uint32_t kCountBits = 0x7F;

bool isTag(LWXPanelHint word) {
  // A word wider than 32 bits is never a tag, even when bits 24 to 31 match.
  return word <= 0xFFFFFFFFu && (word >> 24) == kTagByte;
}

std::string outOfStep(std::size_t at, LWXPanelHint word) {
  return "word " + std::to_string(at) + " (" + hexWord(word) +
         ") stands where a hint tag is expected";
}

std::string noEnd() {
  return "no end word within " + std::to_string(kMaxHintWords) + " words";
}

}  // namespace

std::size_t fixedArgumentCount(std::uint32_t tag) {
  return tag & kCountBits;
}

bool hasInlineList(std::uint32_t tag) {
  return (tag & kInlineListBit) != 0;
}

std::string hexWord(std::uint64_t word) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(word));
  return text;
}

SplitHints splitHints(const LWXPanelHint *words) {
  SplitHints split;
  // A null array gives no hints and no error.
  if (!words) return split;
  std::size_t at = 0;
  // fail drops the hints read so far, so a caller never gets a partial split alongside an error.
  auto fail = [&split](std::string error) {
    split.hints.clear();
    split.error = std::move(error);
    return split;
  };
  while (true) {
    if (at >= kMaxHintWords) return fail(noEnd());
    LWXPanelHint word = words[at];
    // A zero only ends the array where a tag is expected; a zero among fixed arguments is kept as
    // an argument.
    if (word == 0) return split;
    if (!isTag(word)) return fail(outOfStep(at, word));
    HintWords hint;
    hint.tag = static_cast<std::uint32_t>(word);
    ++at;
    // Example: tag 0x3D000082 has 0x82 & 0x7F = 2 fixed argument words, and because 0x82 & 0x80 is
    // set, an inline list follows them.
    for (std::size_t i = 0; i < fixedArgumentCount(hint.tag); ++i, ++at) {
      if (at >= kMaxHintWords) return fail(noEnd());
      hint.arguments.push_back(words[at]);
    }
    if (hasInlineList(hint.tag)) {
      for (;; ++at) {
        if (at >= kMaxHintWords) return fail(noEnd());
        if (words[at] == 0) break;
        hint.inlineList.push_back(words[at]);
      }
      // Steps past the zero that ended the inline list, so the next word read is a tag.
      ++at;
    }
    split.hints.push_back(std::move(hint));
  }
}

std::optional<std::vector<std::uint32_t>> readIdList(const std::uint32_t *list) {
  if (!list) return std::nullopt;
  std::vector<std::uint32_t> ids;
  for (std::size_t i = 0; i < kMaxListEntries; ++i) {
    // A zero first entry gives an empty list, not nullopt.
    if (list[i] == 0) return ids;
    ids.push_back(list[i]);
  }
  // nullopt means a null list or no zero within kMaxListEntries entries.
  return std::nullopt;
}

std::optional<std::vector<std::string>> readTextList(const char *const *list) {
  if (!list) return std::nullopt;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kMaxListEntries; ++i) {
    if (!list[i]) return texts;
    texts.emplace_back(list[i]);
  }
  // Same rule as readIdList: a null pointer ends the list, and no end within kMaxListEntries gives
  // nullopt.
  return std::nullopt;
}

}  // namespace host::panels

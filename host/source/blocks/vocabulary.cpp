#include "host/blocks/vocabulary.h"

namespace host::blocks {

LWID idFromText(std::string_view text) {
  if (text.size() != 4) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  return LWID_(byte(0), byte(1), byte(2), byte(3));
}

std::string idText(LWID id) {
  std::string text(4, '\0');
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
  return text;
}

bool isIdentifier(std::string_view text) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || !letter(text[0])) return false;
  for (char c : text) {
    if (!letter(c) && !digit(c)) return false;
  }
  return true;
}

std::string fallbackToken(LWID id) {
  std::string text = idText(id);
  return isIdentifier(text) ? text : std::string();
}

LWID matchIdent(const LWBlockIdent *list, const BlockHead &head) {
  if (!list) return 0;
  if (head.id != 0) {
    for (const LWBlockIdent *entry = list; entry->id; ++entry) {
      if (entry->id == head.id) return entry->id;
    }
    return 0;
  }
  for (const LWBlockIdent *entry = list; entry->id; ++entry) {
    if (entry->token && head.token == entry->token) return entry->id;
  }
  // A token that spells an id ("ITID") names that id when no entry's token
  // matches, so that data written without a table still loads.
  LWID spelt = idFromText(head.token);
  for (const LWBlockIdent *entry = list; spelt && entry->id; ++entry) {
    if (entry->id == spelt) return entry->id;
  }
  return 0;
}

Vocabulary::Vocabulary(const LWBlockIdent *list) {
  for (const LWBlockIdent *entry = list; entry && entry->id; ++entry) {
    add(entry->id, entry->token ? entry->token : "");
  }
}

Vocabulary::Vocabulary(std::initializer_list<std::pair<LWID, std::string>> entries)
    : entries_(entries) {}

void Vocabulary::add(LWID id, std::string token) {
  entries_.emplace_back(id, std::move(token));
}

std::string Vocabulary::tokenFor(LWID id) const {
  for (const auto &[known, token] : entries_) {
    if (known == id && !token.empty()) return token;
  }
  // A spelling that the table gives to another block would read back as that
  // block; such an id goes without a token (text writes it as $hhhhhhhh).
  std::string spelt = fallbackToken(id);
  return idFor(spelt) == id ? spelt : std::string();
}

LWID Vocabulary::idFor(std::string_view token) const {
  for (const auto &[id, known] : entries_) {
    if (known == token) return id;
  }
  return idFromText(token);
}

BlockHead Vocabulary::resolve(const BlockHead &head) const {
  if (head.id != 0) return {head.id, head.token.empty() ? tokenFor(head.id) : head.token};
  return {idFor(head.token), head.token};
}

}  // namespace host::blocks

// How blocks are named: four-character ids (binary) and tokens (text), and
// the rules that map one to the other when no table names a block.
#ifndef HOST_BLOCKS_VOCABULARY_H
#define HOST_BLOCKS_VOCABULARY_H

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lwsdk/io.h>

namespace host::blocks {

// 'ITEM' from "ITEM": the first character goes to the most significant byte.
constexpr LWID makeId(const char (&text)[5]) {
  return LWID_(text[0], text[1], text[2], text[3]);
}

// The id spelt by four characters; 0 unless `text` has exactly four.
LWID idFromText(std::string_view text);

// The four characters of an id, as they are (any byte values).
std::string idText(LWID id);

// A token the text encoding can write bare: [A-Za-z_][A-Za-z0-9_]*.
bool isIdentifier(std::string_view text);

// The token a block has when no table names it: its id's four characters when
// they form an identifier ('ITID' -> "ITID"), otherwise "".
std::string fallbackToken(LWID id);

// A block as an encoding names it before any table is consulted: binary gives
// the id only, text the token only (or the id, for a `$hhhhhhhh` head).
struct BlockHead {
  LWID id = 0;
  std::string token;
};

// The id of the first entry of a find-block list (ending with id 0) that names
// `head`: by id when the head has one, else by token, else by the token's
// four characters read as an id. Returns 0 when none does or `list` is null.
LWID matchIdent(const LWBlockIdent *list, const BlockHead &head);

// A table of known blocks used to give decoded blocks both names. Unknown
// blocks fall back on fallbackToken() and idFromText().
class Vocabulary {
 public:
  Vocabulary() = default;
  // Copies the entries of a list ending with id 0 (null: none).
  explicit Vocabulary(const LWBlockIdent *list);
  Vocabulary(std::initializer_list<std::pair<LWID, std::string>> entries);

  // Adds an entry; earlier entries win lookups.
  void add(LWID id, std::string token);

  // The token of `id`: the table's, else fallbackToken(id) unless the table
  // gives that spelling to another id (then "").
  std::string tokenFor(LWID id) const;
  // The id of `token`: the table's, else idFromText(token) (0 for other lengths).
  LWID idFor(std::string_view token) const;
  // A head with both names filled in.
  BlockHead resolve(const BlockHead &head) const;

 private:
  std::vector<std::pair<LWID, std::string>> entries_;
};

}  // namespace host::blocks

#endif

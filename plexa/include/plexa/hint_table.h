#ifndef PLEXA_HINT_TABLE_H
#define PLEXA_HINT_TABLE_H

// A panel's hints as the host reads them: one word list, each hint a tag,
// the control it is for and its values (some ended by a 0), the whole list
// ended by a 0. Written one hint a row, and joined from pieces that many
// panels share.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <lwsdk/xpanel.h>

namespace plexa {

class HintTable {
 public:
  using Row = std::initializer_list<LWXPanelHint>;

  HintTable() : words_{0} {}
  // One row per hint, each row its words in order.
  HintTable(std::initializer_list<Row> rows);

  // This table's hints, then `more`'s.
  HintTable operator+(const HintTable &more) const;

  // The words, ended by the 0 that ends the list; live as long as the table.
  const LWXPanelHint *words() const { return words_.data(); }

 private:
  std::vector<LWXPanelHint> words_;  // always ends with the final 0
};

// The logo at the top of a panel: painted by the panel's draw callback, in
// a thumbnail area.
HintTable logoHints(std::uint32_t logo);

// The logo, and the "About..." button that shows the module's credits
// through `showAbout`: what every node panel has.
HintTable logoAndAboutHints(std::uint32_t logo, std::uint32_t about,
                            void (*showAbout)(LWXPanelID, int));

}  // namespace plexa

#endif

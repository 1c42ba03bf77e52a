#ifndef PLEXA_NODE_SETTINGS_H
#define PLEXA_NODE_SETTINGS_H

// A node's plain settings declared once, as a table: each one's panel value,
// saved block and member. Get, set, save, load and copy read the table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <lwsdk/io.h>

#include "plexa/node.h"
#include "plexa/storeable.h"

namespace plexa {

// One setting of `Node`: a switch (`flag`) or a whole number (`whole`),
// shown on the panel as `valueId` and saved as `block`. A setting that stands
// in for an unconnected input names it: while the input is connected the
// panel shows no value.
template <class Node>
struct NodeSetting {
  std::uint32_t valueId;
  LWBlockIdent block;
  bool Node::*flag = nullptr;
  std::int32_t Node::*whole = nullptr;
  std::unique_ptr<LWNodeInput> Node::*input = nullptr;
};

// The settings of a node in the order their blocks are saved, and the block
// list a load looks for (ended by the empty one).
template <class Node, std::size_t N>
class NodeSettings {
 public:
  constexpr explicit NodeSettings(const std::array<NodeSetting<Node>, N> &settings)
      : settings_(settings), blocks_{} {
    for (std::size_t i = 0; i < N; ++i) blocks_[i] = settings_[i].block;
    blocks_[N] = LWBlockIdent{0, nullptr};
  }

  // The value the panel shows for `valueId`: null for no value (an unknown
  // id, or a connected input). A switch is shown through `scratch`, which
  // must outlive the panel's read. Main thread only.
  void *get(Node &node, std::uint32_t valueId, int &scratch) const {
    const NodeSetting<Node> *setting = find(valueId);
    if (!setting) return nullptr;
    if (setting->input && (node.*(setting->input)) && (node.*(setting->input))->isConnected()) {
      return nullptr;
    }
    if (setting->whole) return &(node.*(setting->whole));
    scratch = (node.*(setting->flag)) ? 1 : 0;
    return &scratch;
  }

  // Stores what the user set; false when `valueId` is none of the table's.
  bool set(Node &node, std::uint32_t valueId, const void *value) const {
    const NodeSetting<Node> *setting = find(valueId);
    if (!setting) return false;
    if (!value) return true;
    const int number = *static_cast<const int *>(value);
    if (setting->whole) {
      node.*(setting->whole) = number;
    } else {
      node.*(setting->flag) = number != 0;
    }
    return true;
  }

  // Every setting's block, in the table's order.
  void save(const Node &node, SaveState &state) const {
    for (const NodeSetting<Node> &setting : settings_) {
      state.beginBlock(setting.block);
      if (setting.whole) {
        const auto number = static_cast<std::uint32_t>(node.*(setting.whole));
        state.writeU4(&number);
      } else {
        state.writeBool(node.*(setting.flag));
      }
      state.endBlock();
    }
  }

  // The blocks present, in any order; a setting whose block is absent keeps
  // its value, and so does a whole number whose block holds no number.
  void load(Node &node, LoadState &state) const {
    for (LWID id = state.findBlock(blocks_.data()); id; id = state.findBlock(blocks_.data())) {
      for (const NodeSetting<Node> &setting : settings_) {
        if (setting.block.id != id) continue;
        if (setting.whole) {
          std::uint32_t number = 0;
          if (state.readU4(&number) == 1) node.*(setting.whole) = static_cast<std::int32_t>(number);
        } else {
          node.*(setting.flag) = state.readBool();
        }
        break;
      }
      state.endBlock();
    }
  }

  // The settings of `from` into `to`.
  void copy(Node &to, const Node &from) const {
    for (const NodeSetting<Node> &setting : settings_) {
      if (setting.whole) {
        to.*(setting.whole) = from.*(setting.whole);
      } else {
        to.*(setting.flag) = from.*(setting.flag);
      }
    }
  }

 private:
  const NodeSetting<Node> *find(std::uint32_t valueId) const {
    for (const NodeSetting<Node> &setting : settings_) {
      if (setting.valueId == valueId) return &setting;
    }
    return nullptr;
  }

  std::array<NodeSetting<Node>, N> settings_;
  std::array<LWBlockIdent, N + 1> blocks_;
};

}  // namespace plexa

#endif

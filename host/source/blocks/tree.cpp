/*
 * Converts between the event stream of a BlockReader and a tree of Block and Item values, and back
 * again through a BlockWriter. decodeBlocks reads top-level blocks, resolving each head through
 * the Vocabulary, and TreeDecoder::decodeItems recurses into each entered block. Every value and
 * every block, top-level ones included, counts against one kMaxTreeItems budget for the whole
 * document. On any failure the partial tree is thrown away, and a reader error is reported in
 * preference to the decoder's own. Encoding walks the tree depth first, calling begin, write and
 * end in item order.
 */
#include "host/blocks/tree.h"

namespace host::blocks {

namespace {

// Holds the reader and vocabulary by reference, so it must not outlive them. items runs across all
// blocks of one decode.
struct TreeDecoder {
  TreeDecoder(BlockReader &reader, const Vocabulary &vocabulary)
      : reader(reader), vocabulary(vocabulary) {}

  BlockReader &reader;
  const Vocabulary &vocabulary;
  size_t items = 0;
  std::string error;

  bool counted() {
    // With a cap of N, the N+1th item is the first refused. The message is kept in error for
    // decodeBlocks to report.
    if (++items <= kMaxTreeItems) return true;
    error = reader.where() + ": more than " + std::to_string(kMaxTreeItems) +
            " items (expected a smaller document)";
    return false;
  }
  bool decodeItems(Block &block);
};

// Reads the items of the block just entered, up to its end. The reader caps
// the depth, so the recursion is bounded.
bool TreeDecoder::decodeItems(Block &block) {
  for (;;) {
    switch (reader.peek()) {
      case BlockReader::Next::Value: {
        if (!counted()) return false;
        Value value;
        if (!reader.readAny(value)) return false;
        block.items.emplace_back(std::move(value));
        break;
      }
      case BlockReader::Next::Block: {
        if (!counted()) return false;
        // The head is resolved from reader.head() before enter() moves the reader into the block.
        BlockHead head = vocabulary.resolve(reader.head());
        if (!reader.enter()) return false;
        Block nested(head.id, std::move(head.token));
        // The nested block is fully decoded before it is moved into its parent. On failure it is
        // dropped together with the rest of the tree.
        if (!decodeItems(nested)) return false;
        block.items.emplace_back(std::move(nested));
        break;
      }
      case BlockReader::Next::EndOfBlock:
        reader.leave();
        // leave() can itself fail, so the reader's state decides the result.
        return !reader.failed();
      case BlockReader::Next::EndOfInput:
      case BlockReader::Next::Error:
        return false;
    }
  }
}

void encodeBlock(const Block &block, BlockWriter &writer) {
  writer.begin(block.id, block.token);
  for (const Item &item : block.items) {
    if (item.isBlock()) {
      encodeBlock(item.block(), writer);
    } else {
      writer.write(item.value());
    }
  }
  writer.end();
}

}  // namespace

Decoded decodeBlocks(BlockReader &reader, const Vocabulary &vocabulary) {
  TreeDecoder decoder(reader, vocabulary);
  Decoded result;
  // Stops at the first peek that is not a block head, or when the budget is spent. A failed enter
  // or decode ends the loop early.
  while (reader.peek() == BlockReader::Next::Block && decoder.counted()) {
    BlockHead head = vocabulary.resolve(reader.head());
    Block block(head.id, std::move(head.token));
    if (!reader.enter() || !decoder.decodeItems(block)) break;
    result.blocks.push_back(std::move(block));
  }
  result.error = reader.failed() ? reader.error() : decoder.error;
  // No partly read document is returned: a failure leaves blocks empty.
  if (!result.ok()) result.blocks.clear();
  return result;
}

Decoded decodeBlocks(std::string_view bytes, const std::string &sourceName,
                     const Vocabulary &vocabulary) {
  // The encoding is detected from the bytes themselves.
  auto reader = makeReader(bytes, sourceName, detectEncoding(bytes));
  return decodeBlocks(*reader, vocabulary);
}

void encodeBlocks(const std::vector<Block> &blocks, BlockWriter &writer) {
  for (const Block &block : blocks) encodeBlock(block, writer);
}

// Returns the writer's first error, empty on success. On failure finish does not assign bytes.
std::string encodeBlocks(const std::vector<Block> &blocks, Encoding encoding, std::string &bytes) {
  auto writer = makeWriter(encoding);
  encodeBlocks(blocks, *writer);
  writer->finish(bytes);
  return writer->error();
}

std::string toText(const std::vector<Block> &blocks) {
  std::string text;
  std::string error = encodeBlocks(blocks, Encoding::Text, text);
  // On failure text is still empty, so the result is just one line, "# " followed by the error.
  return error.empty() ? text : text + "# " + error + "\n";
}

}  // namespace host::blocks

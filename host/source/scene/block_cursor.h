// Walks the blocks of a scene file and reads their values, turning every
// fault into one SceneError that names the place and what was expected.
#ifndef HOST_SOURCE_SCENE_BLOCK_CURSOR_H
#define HOST_SOURCE_SCENE_BLOCK_CURSOR_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <lwsdk/io.h>

#include "host/blocks/block.h"
#include "host/blocks/reader.h"
#include "host/blocks/vocabulary.h"
#include "host/scene/vec.h"

namespace host::scene {

class BlockCursor {
 public:
  // `idents` names the blocks the file may hold (ending with id 0).
  BlockCursor(blocks::BlockReader &reader, const LWBlockIdent *idents);

  // Enters the next block of the current level and returns its id, or 0 at
  // the end of the level. A block not in `allowed`, or a value, fails.
  LWID next(std::initializer_list<LWID> allowed);
  // Leaves the block whose level next() has finished.
  void end();
  // For blocks that hold values only: fails on anything left, then leaves.
  void endLeaf();

  bool atValue();
  double number(const std::string &expected);        // any numeric type, finite
  std::uint32_t count(const std::string &expected);  // an unsigned integer
  bool flag(const std::string &expected);            // 0 or 1
  std::string text(const std::string &expected);
  Vec3 vec3(const std::string &expected);  // three numbers

  // The rest of the current block's nested blocks as trees, named without a
  // vocabulary (they belong to a plug-in); then leaves the block.
  std::vector<blocks::Block> captureRest();

  // "<source>:<line>" or "<source>: offset <n>".
  std::string where() const { return reader_.where(); }
  // Throws "<place>: <block>: <what>" for the innermost block entered.
  [[noreturn]] void fail(const std::string &what) const;
  [[noreturn]] void failAt(const std::string &place, const std::string &what) const;
  // The same for a block already left: "<place>: <block>: <what>".
  [[noreturn]] void failIn(const std::string &place, const std::string &block,
                           const std::string &what) const;

 private:
  [[noreturn]] void failReader() const;
  [[noreturn]] void failExpected(const std::string &expected);
  std::string nameOf(const blocks::BlockHead &head) const;
  std::string listOf(std::initializer_list<LWID> ids) const;
  blocks::Block captureEntered(blocks::BlockHead head, std::string place);

  blocks::BlockReader &reader_;
  blocks::Vocabulary vocabulary_;
  std::vector<std::string> open_;  // names of the blocks entered
  size_t captured_ = 0;
};

}  // namespace host::scene

#endif

// A polygon's vertex list keeps its first few vertices inside itself and
// moves to the heap past them; copies, moves and growth must keep every
// vertex on either side of that line.
#include <numeric>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/scene/vertex_list.h>

namespace host::scene {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::uint32_t> counting(std::size_t n, std::uint32_t from) {
  std::vector<std::uint32_t> values(n);
  std::iota(values.begin(), values.end(), from);
  return values;
}

VertexList pushed(const std::vector<std::uint32_t> &values) {
  VertexList list;
  for (std::uint32_t v : values) list.push_back(v);
  return list;
}

// Sizes on both sides of what fits inside, and one that grows twice.
class VertexListSizes : public ::testing::TestWithParam<std::size_t> {};

TEST_P(VertexListSizes, PushCopyAndMoveKeepEveryVertex) {
  const auto values = counting(GetParam(), 7);
  VertexList list = pushed(values);
  EXPECT_THAT(list, ElementsAreArray(values));

  VertexList copy(list);
  EXPECT_THAT(copy, ElementsAreArray(values));
  copy.push_back(99);  // the copy owns its vertices
  EXPECT_THAT(list, ElementsAreArray(values));

  VertexList moved(std::move(copy));
  auto withExtra = values;
  withExtra.push_back(99);
  EXPECT_THAT(moved, ElementsAreArray(withExtra));
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
  copy.push_back(1);
  EXPECT_THAT(copy, ElementsAre(1u));

  // Assignment in every direction between a small and a large list.
  for (std::size_t other : {std::size_t(2), std::size_t(11)}) {
    const auto otherValues = counting(other, 100);
    VertexList target = pushed(otherValues);
    target = list;
    EXPECT_THAT(target, ElementsAreArray(values));
    VertexList source = pushed(otherValues);
    target = std::move(source);
    EXPECT_THAT(target, ElementsAreArray(otherValues));
    EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move)
  }

  VertexList &self = list;
  list = self;
  EXPECT_THAT(list, ElementsAreArray(values));
}

INSTANTIATE_TEST_SUITE_P(Sizes, VertexListSizes, ::testing::Values(0, 3, 4, 5, 9, 1024));

TEST(VertexList, ComparesByVertices) {
  EXPECT_EQ(VertexList({0, 1, 2}), pushed({0, 1, 2}));
  EXPECT_NE(VertexList({0, 1, 2}), VertexList({0, 1, 2, 3}));
  EXPECT_NE(VertexList({0, 1, 2}), VertexList({0, 2, 1}));
  // A list that once grew compares by what it holds, not where.
  VertexList grown = pushed(counting(6, 0));
  grown = VertexList({4, 5, 6});
  EXPECT_EQ(grown, VertexList({4, 5, 6}));
}

}  // namespace
}  // namespace host::scene

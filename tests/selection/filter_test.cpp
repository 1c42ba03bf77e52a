/*
 * Tests the Filter base class's shared Load, its Clone and the table of block ids and tokens,
 * using NotingFilter, a kind that records Reset and each LoadBlock call in a caller's vector. The
 * tests feed text blocks through host::blocks::LoadState and plexa::LoadState and compare the
 * recorded notes. The notes show Load calling Reset first, then LoadBlock once per filter block in
 * file order while skipping other blocks. Load returns whatever the last LoadBlock returned.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <host/blocks/load_state.h>

#include "plexa/storeable.h"
#include "selection/filter.h"

namespace tessaline {
namespace {

// A kind that notes what the shared Load asks of it.
class NotingFilter : public Filter {
 public:
  // Holds a reference to the caller's vector, so the vector must outlive this filter and any clone
  // made from it.
  explicit NotingFilter(std::vector<std::string> &notes) : notes_(notes) {}

  LWError Save(plexa::SaveState &) override { return nullptr; }
  plexa::Reference<Filter> Clone(FilterNode *owner) const override {
    // The copy constructor copies the notes reference and the base settings such as the filter
    // string; SetOwner then gives the copy the new owner.
    plexa::Reference<Filter> copy(new NotingFilter(*this));
    copy->SetOwner(owner);
    return copy;
  }
  bool Matches(LWNodalAccess *) const override { return false; }
  void NewTime(LWFrame, LWTime) override {}
  void Reset() override { notes_.push_back("reset"); }
  // Reads one string from each block it is handed. A nested block such as Object gives an empty
  // text, which leaves the note "Object " with a trailing space.
  LWError LoadBlock(plexa::LoadState &state, LWID block) override {
    std::string text;
    state.readString(text);
    notes_.push_back(std::string(filter_blocks::ident(block).token) + " " + text);
    // Only Name blocks answer with an error, so a test can tell which block's answer Load passed
    // on.
    return block == filter_blocks::kName ? "last was a name" : nullptr;
  }

 private:
  std::vector<std::string> &notes_;
};

// "Unrelated" is not a filter block and never reaches LoadBlock. The nested Name "inner" is not
// reported separately from its Object block.
TEST(Filter, LoadResetsThenReadsEveryFilterBlockInOrder) {
  host::blocks::LoadState blocks(R"(FilterString "metal*"
Unrelated "skipped"
Surface "Floor"
Object {
  Name "inner"
}
Name "Ball"
Surface "Wall"
)",
                                 "filter");
  plexa::LoadState state(blocks.record());
  std::vector<std::string> notes;
  NotingFilter filter(notes);
  // Name "Ball" returns an error, but Surface "Wall" comes after it and returns null, so Load
  // returns null.
  EXPECT_EQ(filter.Load(state), nullptr);  // the last block read gave no error
  EXPECT_EQ(notes, (std::vector<std::string>{"reset", "FilterString metal*", "Surface Floor",
                                             "Object ", "Name Ball", "Surface Wall"}));
  EXPECT_FALSE(blocks.failed()) << blocks.lastError();
}

TEST(Filter, LoadAnswersWhatTheLastBlockAnswered) {
  host::blocks::LoadState blocks("Surface \"Floor\"\nName \"Ball\"\n", "filter");
  plexa::LoadState state(blocks.record());
  std::vector<std::string> notes;
  NotingFilter filter(notes);
  // Here Name is the last block, so its error string is what Load returns.
  EXPECT_STREQ(filter.Load(state), "last was a name");
}

TEST(Filter, ACloneIsANewSharedObjectWithTheSettingsAndTheNewOwner) {
  std::vector<std::string> notes;
  plexa::Reference<Filter> original(new NotingFilter(notes));
  original->setFilterString("glass|chrome");
  auto *owner = reinterpret_cast<FilterNode *>(&notes);  // only compared
  const plexa::Reference<Filter> copy = original->Clone(owner);
  EXPECT_EQ(copy->filterString(), "glass|chrome");
  EXPECT_EQ(copy->owner(), owner);
  // A count of 1 on each side shows the clone is a separate object and not another reference to
  // the original.
  EXPECT_EQ(copy->referenceCount(), 1u);
  EXPECT_EQ(original->referenceCount(), 1u);
}

TEST(FilterBlocks, KeepTheIdsAndTokensScenesHold) {
  const std::pair<const char *, LWID> expected[] = {
      {"FilterString", 0x46545354}, {"IncludeChildren", 0x46434849},
      {"WeightMap", 0x574D4150},    {"WeightThreshold", 0x57544852},
      {"Items", 0x49544D53},        {"Surface", 0x53524653},
      {"Object", 0x4F424A54},       {"Name", 0x4E414D45}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(filter_blocks::kList[i].token, expected[i].first);
    EXPECT_EQ(filter_blocks::kList[i].id, expected[i].second);
  }
  // Entry 8, with id 0, ends the table after the eight listed blocks.
  EXPECT_EQ(filter_blocks::kList[8].id, 0u);
}

}  // namespace
}  // namespace tessaline

// The node system's set of live addresses agrees with a plain set through
// any mix of inserts and erases, wrapped probe runs included.
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <host/nodes/address_set.h>

namespace host::nodes {
namespace {

TEST(AddressSet, AgreesWithAPlainSetThroughInsertsAndErases) {
  // Addresses as the allocator hands them out: aligned, close together.
  std::vector<char> block(1 << 16);
  std::vector<const void *> addresses;
  for (std::size_t i = 0; i < block.size(); i += 16) addresses.push_back(&block[i]);

  AddressSet set;
  std::set<const void *> expected;
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    const void *address = addresses[random() % addresses.size()];
    if (random() % 3 == 0) {
      set.erase(address);
      expected.erase(address);
    } else {
      set.insert(address);
      expected.insert(address);
    }
  }
  EXPECT_EQ(set.size(), expected.size());
  for (const void *address : addresses) {
    ASSERT_EQ(set.contains(address), expected.count(address) != 0) << address;
  }
  for (const void *address : addresses) set.erase(address);
  EXPECT_EQ(set.size(), 0u);
  EXPECT_FALSE(set.contains(addresses[0]));
  EXPECT_FALSE(set.contains(nullptr));
  set.insert(nullptr);
  EXPECT_EQ(set.size(), 0u) << "null is never an entry";
}

}  // namespace
}  // namespace host::nodes

/*
 * Checks the exact text printServers writes for a list of ServerInfo: column alignment, tags
 * beyond the first, and the message for an empty list.
 */
#include <sstream>

#include <gtest/gtest.h>

#include <host/server_listing.h>

namespace host {
namespace {

// Captures what printServers writes as a string for exact comparison.
std::string listing(const std::vector<ServerInfo> &servers) {
  std::ostringstream out;
  printServers(out, servers);
  return out.str();
}

TEST(ServerListingTest, AlignsColumnsAndListsTheOtherTagsInOrder) {
  // Eleven servers make the printed number reach two digits, so the one-digit numbers get a
  // leading space.
  std::vector<ServerInfo> servers(11);
  for (std::size_t i = 0; i < servers.size(); ++i) {
    servers[i].index = i;
    servers[i].className = "NodeHandler";
    servers[i].name = "n" + std::to_string(i);
  }
  // Only the first tag with id 0 shares the server's line. Every other tag follows on a line of
  // its own in the given order, its id in hex with five digits.
  servers[0].tags = {{0x20000, "vesk tessaline"}, {0, "Filter"}, {0x70000, "vesk/Selection"}};
  servers[9].className = "Global";
  servers[9].name = "veskTessalineServices";
  servers[10].tags = {{0, "First"}, {0, "Second"}};

  // Printed numbers are index + 1. Columns are padded to "NodeHandler" and
  // "veskTessalineServices", the longest class and name. A server without tags shows -.
  std::string expected =
      " 1  NodeHandler  n0                     \"Filter\"\n"
      "      0x20000  \"vesk tessaline\"\n"
      "      0x70000  \"vesk/Selection\"\n";
  for (int i = 2; i <= 9; ++i) {
    expected += " " + std::to_string(i) + "  NodeHandler  n" + std::to_string(i - 1) +
                "                     -\n";
  }
  expected +=
      "10  Global       veskTessalineServices  -\n"
      "11  NodeHandler  n10                    \"First\"\n"
      "      0x00000  \"Second\"\n";
  EXPECT_EQ(listing(servers), expected);
}

TEST(ServerListingTest, SaysSoWhenTheModuleHasNoServers) {
  EXPECT_EQ(listing({}), "(no servers)\n");
}

}  // namespace
}  // namespace host

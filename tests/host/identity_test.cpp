/*
 * Tests parseHostVersion and HostIdentity, which holds the system ID and product info words. The
 * parser accepts a major or major.minor text from 9.2 through 11.x and returns LWINF_MAKE(major,
 * minor, 0). It throws invalid_argument quoting the supported range for anything else. A rejected
 * setVersion leaves the product word unchanged, and reset returns to Layout 11.0.
 */
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <host/identity.h>

namespace host {
namespace {

using ::testing::HasSubstr;

TEST(HostVersionTest, ParsesSupportedVersions) {
  struct Case {
    const char *text;
    uint32_t major, minor;
  };
  const Case cases[] = {
      {"9.2", 9, 2}, {"9.3", 9, 3},   {"9.5", 9, 5},   {"9.6", 9, 6},
      {"10", 10, 0}, {"10.1", 10, 1}, {"11.0", 11, 0}, {"11.15", 11, 15},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t word = parseHostVersion(c.text);
    EXPECT_EQ(LWINF_GETMAJOR(word), c.major);
    EXPECT_EQ(LWINF_GETMINOR(word), c.minor);
    EXPECT_EQ(word, LWINF_MAKE(c.major, c.minor, 0));
  }
}

TEST(HostVersionTest, RejectsMalformedAndUnsupportedVersionsQuotingThem) {
  // Outside the range, and texts a lenient parser would misread.
  const char *cases[] = {"9.1",   "9",    "8.5", "12",   "12.0", "11.16", "",     "9.",   ".5",
                         "9.5.1", "v9.5", "9,5", " 9.5", "9.5 ", "+9.5",  "-9.5", "9.-5", "abc"};
  for (const char *text : cases) {
    SCOPED_TRACE(text);
    try {
      parseHostVersion(text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument &error) {
      EXPECT_THAT(error.what(), HasSubstr("9.2 to 11.x"));
    }
  }
}

TEST(HostIdentityTest, DefaultsToLayoutVersion11) {
  HostIdentity identity;
  EXPECT_EQ(identity.systemId() & LWSYS_TYPEBITS, LWSYS_LAYOUT);
  EXPECT_NE(identity.systemId(), 0u);
  EXPECT_EQ(identity.majorVersion(), 11);
  EXPECT_EQ(identity.minorVersion(), 0);
}

TEST(HostIdentityTest, ChangingTheProgramKeepsTheSerialNumber) {
  HostIdentity identity;
  // The bits outside LWSYS_TYPEBITS are the serial, kept when only the program changes.
  identity.setSystemId(LWSYS_LAYOUT | 0x0ABCDEF);
  identity.setProgram(LWSYS_MODELER);
  EXPECT_EQ(identity.systemId(), LWSYS_MODELER | 0x0ABCDEF);
}

TEST(HostIdentityTest, AnUnsupportedVersionLeavesTheWordAsItWas) {
  HostIdentity identity;
  identity.setVersion(9, 5);
  // The rejected 9.1 leaves 9.5 in place; the reset then restores 11.0.
  EXPECT_THROW(identity.setVersion(9, 1), std::invalid_argument);
  EXPECT_EQ(identity.productInfo(), LWINF_MAKE(9, 5, 0));

  identity.reset();
  EXPECT_EQ(identity.productInfo(), LWINF_MAKE(11, 0, 0));
}

}  // namespace
}  // namespace host

// The text the panels' logo draws: the module's own version, as its version
// mark (and so the About panel and the file's properties) says it, and a
// date in the compiler's __DATE__ form.
#include <cstring>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "module/version.h"
#include "plexa/logo.h"

namespace {

TEST(LogoTest, ShowsTheModulesVersionAndTheDateOfItsSources) {
  const std::string mark = tessaline::kVersionMark;
  const std::string version = mark.substr(std::strlen("@(#)tessaline "));
#ifdef _WIN64
  EXPECT_EQ(plexa::kVersionText, "V" + version + " (Win64)");
#else
  EXPECT_EQ(plexa::kVersionText, "V" + version + " (Linux)");
#endif
  EXPECT_TRUE(std::regex_match(plexa::kBuildDateText,
                               std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                          "[1-9][0-9]? (19|20)[0-9][0-9]")))
      << plexa::kBuildDateText;
}

}  // namespace

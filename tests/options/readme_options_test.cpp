// The README's option tables and --help tell of the same options: every
// option the usage text prints has a row in a README table, and every
// option a README row names is one the program knows.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "options/command_line.h"

namespace {

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

TEST(ReadmeOptions, EveryOptionOfTheHelpHasAReadmeRowAndEveryRowAnOption) {
  std::ifstream file(std::string(RCSIM_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(file) << "README.md not found";
  std::stringstream readme;
  readme << file.rdbuf();

  // "  --scale N   window size..." in the usage; "| `--scale N` | ..." in the README.
  const std::set<std::string> helped = Matches(UsageText(), std::regex(R"(\n {2}--([a-z][a-z-]*))"));
  const std::set<std::string> rows = Matches(readme.str(), std::regex(R"(\n\| `--([a-z][a-z-]*))"));
  ASSERT_GT(helped.size(), 20u);
  for (const std::string& name : helped) EXPECT_TRUE(rows.count(name)) << "--" << name << " has no README row";
  for (const std::string& name : rows) {
    EXPECT_NE(KindOfOption(name), OptionKind::kUnknown) << "the README tells of --" << name << ", which is no option";
  }
}

}  // namespace

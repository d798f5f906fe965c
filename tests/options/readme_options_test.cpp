// The README's option tables and --help tell of the same options: every
// option the usage text prints has a row in a README table, and every
// option a README row names is one the program knows.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "options/command_line.h"

namespace {

// The option names of the lines that begin with lead: the letters and
// dashes that follow it.
std::set<std::string> OptionsAfter(const std::string& text, const std::string& lead) {
  std::set<std::string> names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(lead)) continue;
    const size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", lead.size());
    names.insert(line.substr(lead.size(), end - lead.size()));
  }
  return names;
}

TEST(ReadmeOptions, EveryOptionOfTheHelpHasAReadmeRowAndEveryRowAnOption) {
  std::ifstream file(std::string(RCSIM_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(file) << "README.md not found";
  std::stringstream readme;
  readme << file.rdbuf();

  // "  --scale N   window size..." in the usage; "| `--scale N` | ..." in the README.
  const std::set<std::string> helped = OptionsAfter(UsageText(), "  --");
  const std::set<std::string> rows = OptionsAfter(readme.str(), "| `--");
  ASSERT_GT(helped.size(), 20u);
  for (const std::string& name : helped) EXPECT_TRUE(rows.count(name)) << "--" << name << " has no README row";
  for (const std::string& name : rows) {
    EXPECT_NE(KindOfOption(name), OptionKind::kUnknown) << "the README tells of --" << name << ", which is no option";
  }
}

}  // namespace

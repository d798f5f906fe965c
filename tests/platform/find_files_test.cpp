/*
 * Checks which names FindFiles returns for a prefix and a suffix, and in what order.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/scratch_folder.h"

namespace {

using FindFilesTest = InScratchFolder;

TEST_F(FindFilesTest, ListsOrdinaryFilesMatchingBothEndsSortedByName) {
  for (const char* name : {"STATb.POL", "STAT2.POL", "STAT10.POL", "STAT.POL", "STAT1.pol", "xSTAT3.POL", "STA.POL",
                           "STAT4.POLX", "TRAINER.POL"}) {
    WriteFile(name, "x");
  }
  std::filesystem::create_directory("STATDIR.POL");

  // Names sort by character, so STAT10 comes before STAT2; STAT1.pol fails on case, and
  // STATDIR.POL is a folder.
  EXPECT_EQ(FindFiles("STAT", ".POL"), (std::vector<std::string>{"STAT.POL", "STAT10.POL", "STAT2.POL", "STATb.POL"}));
}

TEST_F(FindFilesTest, PrefixAndSuffixMustNotShareCharacters) {
  WriteFile("ab.c", "x");
  WriteFile("abb.c", "x");
  // ab.c fits both ends only by using its b twice.
  EXPECT_EQ(FindFiles("ab", "b.c"), (std::vector<std::string>{"abb.c"}));
}

TEST_F(FindFilesTest, AnEmptyFolderGivesNothing) { EXPECT_TRUE(FindFiles("STAT", ".POL").empty()); }

}  // namespace

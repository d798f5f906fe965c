/*
 * Checks how browser key names and modifier flags translate into console codes, with each
 * expectation comparing the whole code sequence, length included.
 */
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Codes(const char* key, bool ctrl = false, bool alt = false, bool meta = false) {
  const ConsoleKey k = ConsoleKeyFor(key, ctrl, alt, meta);
  // Only the first count entries are read, so a count of 0 gives the empty vector that the
  // rejection tests look for.
  return std::vector<int>(k.codes, k.codes + k.count);
}

TEST(WebKeys, PrintableKeysArriveAsTheirOwnCharacterSoCaseHolds) {
  EXPECT_EQ(Codes("d"), std::vector<int>{100});
  EXPECT_EQ(Codes("D"), std::vector<int>{68});
  EXPECT_EQ(Codes("Y"), std::vector<int>{89});
  EXPECT_EQ(Codes("y"), std::vector<int>{121});
  EXPECT_EQ(Codes("+"), std::vector<int>{43});
  EXPECT_EQ(Codes("-"), std::vector<int>{45});
  EXPECT_EQ(Codes(" "), std::vector<int>{32});
  EXPECT_EQ(Codes("~"), std::vector<int>{126});
}

TEST(WebKeys, NamedKeysBecomeConsoleCodesAndExtendedKeys) {
  EXPECT_EQ(Codes("Escape"), std::vector<int>{27});
  EXPECT_EQ(Codes("Enter"), std::vector<int>{13});
  // An extended key is two codes, 0 first. The extra parentheses stop the macro from splitting its
  // arguments at the comma inside the braces.
  EXPECT_EQ(Codes("ArrowUp"), (std::vector<int>{0, 72}));
  EXPECT_EQ(Codes("ArrowLeft"), (std::vector<int>{0, 75}));
  EXPECT_EQ(Codes("Clear"), (std::vector<int>{0, 76}));  // keypad 5 without NumLock
  EXPECT_EQ(Codes("ArrowRight"), (std::vector<int>{0, 77}));
  EXPECT_EQ(Codes("ArrowDown"), (std::vector<int>{0, 80}));
}

TEST(WebKeys, KeysTheConsoleDoesNotKnowStayWithTheBrowser) {
  EXPECT_TRUE(Codes("").empty());
  EXPECT_TRUE(Codes("Shift").empty());
  EXPECT_TRUE(Codes("F5").empty());
  EXPECT_TRUE(Codes("Tab").empty());
  EXPECT_TRUE(Codes("\xC3\xA9").empty());  // a character beyond ASCII
  // A single byte, 127, one past the "~" (126) accepted above, so this pins the upper end of the
  // printable range.
  EXPECT_TRUE(Codes("\x7F").empty());
  EXPECT_TRUE(Codes("Esc").empty());                     // not a DOM key name
  EXPECT_TRUE(Codes("r", true).empty());                 // Ctrl+R reloads the page
  EXPECT_TRUE(Codes("ArrowLeft", false, true).empty());  // Alt+Left goes back
  // Plain "d" gives 100, so only the meta flag can empty this result.
  EXPECT_TRUE(Codes("d", false, false, true).empty());
}

}  // namespace

// The opener and the line reader every data-file reader goes through: the
// size bound at its very limit, the ways a file can be missing, and a read
// error never taken for the end of the file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/input_file.h"
#include "platform/text_line.h"
#include "support/scratch_folder.h"

namespace {

class InputFileTest : public InScratchFolder {};

TEST_F(InputFileTest, EachWayAFileCanBeMissingOrWrong) {
  WriteFile("eight", std::string(8, 'x'));
  std::filesystem::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  struct Case {
    const char* path;
    int64_t maxBytes;
    InputFileProblem problem;
  };
  const Case cases[] = {
      {"eight", 8, InputFileProblem::kNone},             // exactly at the bound
      {"eight", 7, InputFileProblem::kTooLarge},         // one byte over it
      {"eight", kNoSizeLimit, InputFileProblem::kNone},  // no bound at all
      {"nowhere", 8, InputFileProblem::kMissing},
      {"eight/inside", 8, InputFileProblem::kMissing},  // a path through a file: nothing there
      {"folder", 8, InputFileProblem::kNotRegular},
      {"fifo", 8, InputFileProblem::kNotRegular},  // at once, never waiting for a writer
  };
  for (const Case& c : cases) {
    InputFile input = OpenInputFile(c.path, c.maxBytes);
    EXPECT_EQ(input.problem, c.problem) << c.path << " within " << c.maxBytes;
    EXPECT_EQ(input.file != nullptr, c.problem == InputFileProblem::kNone) << c.path;
    if (input.file) std::fclose(input.file);
  }
  EXPECT_EQ(DescribeProblem(OpenInputFile("eight", 7), 7), "larger than 7 bytes");
}

TEST_F(InputFileTest, ALineAtItsLimitIsALineAndOneCharacterMoreIsTooLong) {
  WriteFile("lines", "abcd\nabcde\n");
  InputFile input = OpenInputFile("lines");
  ASSERT_NE(input.file, nullptr);
  TextLines lines{input.file};
  std::string line;
  EXPECT_EQ(ReadTextLine(lines, line, 4), LineRead::kLine);
  EXPECT_EQ(line, "abcd");
  EXPECT_EQ(ReadTextLine(lines, line, 4), LineRead::kTooLong);
  std::fclose(input.file);
}

// A stream that gives its text and then fails as a bad disk does.
ssize_t FailingRead(void* cookie, char* buffer, size_t size) {
  auto* text = static_cast<std::string*>(cookie);
  if (text->empty()) {
    errno = EIO;
    return -1;
  }
  const size_t n = std::min(size, text->size());
  std::memcpy(buffer, text->data(), n);
  text->erase(0, n);
  return static_cast<ssize_t>(n);
}

TEST(TextLines, AReadErrorIsNeverTakenForTheEnd) {
  for (const char* before : {"", "one\n", "one\ntwo"}) {
    SCOPED_TRACE(std::string("after \"") + before + "\"");
    std::string text = before;
    std::FILE* file = fopencookie(&text, "r", {FailingRead, nullptr, nullptr, nullptr});
    ASSERT_NE(file, nullptr);
    TextLines lines{file};
    std::string line;
    LineRead read = LineRead::kLine;
    while ((read = ReadTextLine(lines, line, 100)) == LineRead::kLine) {
    }
    EXPECT_EQ(read, LineRead::kUnreadable);
    std::fclose(file);
  }
}

}  // namespace

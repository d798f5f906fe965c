/*
 * Checks the replay text format from both sides: text files written to a scratch folder are loaded
 * with LoadReplay and asked for their keys and stick readings by frame, and a file made by the
 * recording functions is read back the same way. Rejected files are compared with the whole error
 * text, path included, so a change of wording in the loader shows up here. The Esc test needs no
 * file and fills a Replay through AddReplayKeys. The file tests share one folder for the whole
 * process, so a file name used by one is visible to the others.
 */
#include "run/replay.h"
#include "run/recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/quoted_text.h"
#include "support/scratch_folder.h"

namespace {

const ScratchFolder& Scratch() {
  static const ScratchFolder folder("rcsim-replay");
  return folder;
}

std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::string path = Scratch() / name;
  WriteFile(path, text);
  return path;
}

TEST(Replay, KeysOfAFrameAddUpInFileOrder) {
  Replay replay;
  std::string error;
  // Frame 0 has two key lines, the second ending in CR LF; their codes are joined in file order
  // and repeats are kept, giving 100, 100, 101. Port lines need not ascend by frame: 7 comes
  // before 2 here.
  ASSERT_TRUE(LoadReplay(WriteTemp("keys",
                                   "# take-off\n\n0 100 100\n3 0 72   # up\n0 101\r\nport cal 1 2 3 4 0 1 0 0\n"
                                   "port 7 1 1 1 1 0 0 0 0\nport 2 5 5 5 5 0 0 0 0\n"
                                   "port 7 100 200 300 400 1 0 0 1\n"),
                         replay, error))
      << error;
  EXPECT_EQ(ReplayKeysOf(replay, 0), (std::vector<uint8_t>{100, 100, 101}));
  EXPECT_EQ(ReplayKeysOf(replay, 3), (std::vector<uint8_t>{0, 72}));
  EXPECT_TRUE(ReplayKeysOf(replay, 1).empty());
  // A "cal" line goes to a list of its own, not to a frame. Its eight values are four counts, then
  // four buttons, so the 4 in fourth place is Joy2Y and the 1 in sixth place is Joy1Button2.
  ASSERT_EQ(replay.calibrationReadings.size(), 1u);
  EXPECT_EQ(replay.calibrationReadings[0].Joy2Y, 4);
  EXPECT_EQ(replay.calibrationReadings[0].Joy1Button2, 1);
  ASSERT_NE(ReplayReadingOf(replay, 7), nullptr);
  EXPECT_EQ(ReplayReadingOf(replay, 7)->Joy1Y, 200);  // the last reading of a frame counts
  EXPECT_EQ(ReplayReadingOf(replay, 7)->Joy2Button2, 1);
  EXPECT_EQ(ReplayReadingOf(replay, 2)->Joy1X, 5);
  EXPECT_EQ(ReplayReadingOf(replay, 3), nullptr);
}

TEST(Replay, MalformedLinesNameTheFileAndLine) {
  // Each message is what follows the path in the error. Two literals are split so that an escape
  // does not swallow the digit after it, and the text with a NUL byte passes its length, 6,
  // because it would otherwise end at the NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"0 100\nx 100\n", ":2: \"x\" is not a frame number"},
      {"5\n", ":1: a key line needs at least one key code after the frame"},
      {"5 256\n", ":1: \"256\" is not a key code from 0 to 255"},
      {"-1 100\n", ":1: \"-1\" is not a frame number from 0 to 2147483647"},
      {"99999999999 100\n", ":1: \"99999999999\" is not a frame number from 0 to 2147483647"},
      // Hostile bytes are shown escaped and long words cut.
      {"\xef\xbb\xbf"
       "0 100\n",
       ":1: \"\\xef\\xbb\\xbf0\" is not a frame number"},
      {std::string("0 1\0"
                   "2\n",
                   6),
       ":1: \"1\\x002\" is not a key code from 0 to 255"},
      {"0 " + std::string(1000, '7') + "\n",
       ":1: \"" + std::string(kMaxQuotedBytes, '7') + "\"... is not a key code from 0 to 255"},
      {"0 100 " + std::string(kMaxReplayLineChars, ' ') + "\n", ":1: line longer than 1048576 characters"},
      // A carriage return alone ends a line: the second line is not merged into the first.
      {"0 100\rx 100\r", ":2: \"x\" is not a frame number"},
      {"port cal 1 2 3\n", ":1: a port line needs a frame (or cal) and 8 values"},
      {"port 2 1 2 3 4 5 6 7 8\n", ":1: \"5\" is not a button state (0 or 1)"},
      {"port 2 10001 2 3 4 0 0 0 0\n", ":1: \"10001\" is not a count from 0 to 10000"},
  };
  int n = 0;
  for (const auto& [text, message] : cases) {
    std::string path = WriteTemp("bad" + std::to_string(n++), text);
    Replay replay;
    std::string error;
    EXPECT_FALSE(LoadReplay(path, replay, error));
    EXPECT_EQ(error, path + message);
  }
  Replay replay;
  std::string error;
  // A file that cannot be opened has no line to blame, so the path is followed directly by the
  // reason.
  EXPECT_FALSE(LoadReplay("/nonexistent/flight.rpl", replay, error));
  EXPECT_EQ(error, "/nonexistent/flight.rpl: cannot open replay file");
}

TEST(Replay, KnowsWhetherItPressesEsc) {
  const std::pair<std::vector<std::pair<int32_t, std::vector<uint8_t>>>, bool> cases[] = {
      {{}, false},
      {{{3, {100, 27}}}, true},
      {{{3, {0, 27}}}, false},         // scan code 27 of an extended key is no Esc
      {{{3, {0}}, {3, {27}}}, false},  // nor when it stands on the frame's next line
      {{{3, {0}}, {4, {27}}}, true},   // but a frame's first code is never a scan code
      {{{9, {27}}, {3, {0, 72}}}, true},
  };
  for (const auto& [lines, pressesEsc] : cases) {
    Replay replay;
    // One call stands for one key line, so a pair split over two calls for the same frame is
    // covered too.
    for (const auto& [frame, codes] : lines) AddReplayKeys(replay, frame, codes);
    EXPECT_EQ(ReplayPressesEsc(replay), pressesEsc);
  }
}

TEST(Replay, RecordedFlightReadsBack) {
  const std::string path = Scratch() / "recorded.rpl";
  // OpenRecording refuses a path that exists, so recorded.rpl must not be in the folder yet.
  OpenOutput recording{path, {}, 0, {}};
  std::string error;
  ASSERT_TRUE(OpenRecording(recording, error)) << error;
  GamePortReading reading;
  reading.Joy1X = 321;
  reading.Joy1Button1 = 1;
  RecordCalibrationReading(recording.file, reading);
  RecordKeys(recording.file, 4, {0, 80, 'd'});
  RecordKeys(recording.file, 5, {});
  RecordFrameReading(recording.file, 9, reading);
  CloseOutput(recording.file);

  Replay replay;
  ASSERT_TRUE(LoadReplay(path, replay, error)) << error;
  // Frame 5 was recorded with no keys and leaves no key line; only frame 4 has one.
  EXPECT_EQ(replay.keyLines.size(), 1u);
  EXPECT_EQ(ReplayKeysOf(replay, 4), (std::vector<uint8_t>{0, 80, 'd'}));
  EXPECT_EQ(replay.calibrationReadings.at(0).Joy1X, 321);
  ASSERT_NE(ReplayReadingOf(replay, 9), nullptr);
  EXPECT_EQ(ReplayReadingOf(replay, 9)->Joy1Button1, 1);

  EXPECT_FALSE(OpenRecording(recording, error));  // never overwrites a recorded flight
  EXPECT_EQ(error, path + ": already exists; remove it or choose another name");
}

// A file that begins as a recording may be as long as a flight of days (the
// soak's million frames); any other replay keeps the smaller bound.
TEST(Replay, ARecordingMayBeLargerThanAnyOtherReplay) {
  // Twenty lines of 1000003 bytes make about 20 MB: above the 16777216 allowed to other replays,
  // below the 134217728 allowed to a recording, and each line still within kMaxReplayLineChars.
  // The Esc at the very end shows that the file was read through.
  const std::string comments = [] {
    std::string text;
    for (int line = 0; line < 20; ++line) text += "# " + std::string(1000000, '.') + "\n";
    return text + "3 27\n";
  }();
  const std::string recorded = Scratch() / "recorded.rpl";
  const std::string other = Scratch() / "other.rpl";
  WriteFile(recorded, std::string(kRecordingFirstLine) + "\n" + comments);
  WriteFile(other, "# my flight\n" + comments);
  Replay replay;
  std::string error;
  EXPECT_TRUE(LoadReplay(recorded, replay, error)) << error;
  EXPECT_TRUE(ReplayPressesEsc(replay));
  EXPECT_FALSE(LoadReplay(other, replay, error));
  EXPECT_EQ(error, other + ": replay file larger than 16777216 bytes");

  // One byte past the recording's bound is enough to have it refused, even with the recording's
  // first line in place.
  std::filesystem::resize_file(recorded, kMaxRecordingBytes + 1);
  EXPECT_FALSE(LoadReplay(recorded, replay, error));
  EXPECT_EQ(error, recorded + ": replay file larger than 134217728 bytes");
}

}  // namespace

// The lines beside the picture follow the flight: the take-off hint until
// the aircraft leaves the ground, the offer to take a replay over, the
// words after a crash and after a rewind, "paused", a lesson's lines first,
// the figures on a line of their own, nothing when turned off; and the band
// that shows them is drawn outside the simulated screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/hint_band.h"
#include "run/open_run.h"
#include "run/pause.h"
#include "run/run_loop.h"
#include "support/file_bytes.h"

namespace {

const std::string kWorld = std::string(RCSIM_SOURCE_DIR) + "/data";

class Hinted : public testing::Test {
 protected:
  void SetUp() override {
    started_ = std::filesystem::current_path();
    run_ = std::make_unique<::Run>();
    CommandLine& cl = run_->commandLine;
    cl.joystickMode = 0;
    cl.headless = true;
    cl.frames = 100000;
    cl.dataDir = kWorld;
    std::string error;
    ASSERT_TRUE(OpenRun(*run_, Backend::kHeadless, error)) << error;
    RunStartUp(*run_);
  }
  void TearDown() override {
    RunShutDown(*run_);
    std::filesystem::current_path(started_);
  }
  // The keys wait for the next frame, as the backend leaves them.
  void Fly(int frames, const std::string& keys = "") {
    run_->sim.platform.consoleInput.insert(run_->sim.platform.consoleInput.end(), keys.begin(), keys.end());
    for (int i = 0; i < frames; ++i) RunFrame(*run_);
  }
  std::vector<std::string> Lines() const { return HintLinesInForce(*run_); }

  std::filesystem::path started_;
  std::unique_ptr<::Run> run_;
};

TEST_F(Hinted, FollowTheFlight) {
  EXPECT_EQ(Lines(), std::vector<std::string>{"take off: d 12 times (throttle 60)"});
  Fly(1, "dddddddddddd");
  Fly(300);  // airborne by now
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  Fly(1, std::string(8, '\b'));
  EXPECT_EQ(Lines(), std::vector<std::string>{"rewound 5 s"});
  Fly(1, "p");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"paused   P: fly on", "rewound 5 s"}));
  Fly(1, "p");
  Fly(60);
  EXPECT_EQ(Lines(), std::vector<std::string>{});

  SetLessonLines(*run_, {"goal: a circuit", "then land on the strip", "a third line is not shown"});
  run_->hints.figures = true;
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "goal: a circuit");
  EXPECT_TRUE(lines[1].starts_with("height ")) << lines[1];
  SetLessonLines(*run_, {std::string(60, 'x')});
  EXPECT_EQ(Lines()[0], std::string(kHintLineChars, 'x'));

  run_->hints.shown = false;
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

TEST_F(Hinted, AfterACrashSayHowToGoBack) {
  run_->sim.flightState.resetRequest = 1;  // what the flight step leaves after a crash
  FollowFlightForHints(*run_);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Backspace: back 5 s  i: restart", "take off: d 12 times (throttle 60)"}));
}

TEST_F(Hinted, TheBandHoldsTheLinesAndTheScreenNone) {
  Platform& platform = run_->sim.platform;
  Fly(1);
  const std::vector<uint8_t> screen(platform.screen, platform.screen + kScreenBytes);
  platform.band.assign(static_cast<size_t>(kScreenWidth * kBandRows), 0);
  DrawHintBand(*run_);
  int lit = 0;
  for (uint32_t pixel : platform.band) lit += pixel == 0xFFFFFFFFu;
  EXPECT_GT(lit, 100);  // the take-off hint's glyphs
  EXPECT_EQ(std::vector<uint8_t>(platform.screen, platform.screen + kScreenBytes), screen);
  Fly(1, "\b");  // the band outlasts a rewind, and says so
  lit = 0;
  for (uint32_t pixel : platform.band) lit += pixel == 0xFFFFFFFFu;
  EXPECT_GT(lit, 100);
  run_->hints.shown = false;
  DrawHintBand(*run_);
  for (uint32_t pixel : platform.band) ASSERT_NE(pixel, 0xFFFFFFFFu);
}

}  // namespace

namespace {

// A lesson's newest line is the first beside the picture, broken at spaces
// over the band's lines.
TEST(LessonHints, TheLessonsNewestLineComesFirst) {
  const std::filesystem::path started = std::filesystem::current_path();
  auto run = std::make_unique<::Run>();
  CommandLine& cl = run->commandLine;
  cl.joystickMode = 0;
  cl.headless = true;
  cl.frames = 100000;
  cl.dataDir = kWorld;
  cl.lesson = "first-take-off";
  std::string error;
  ASSERT_TRUE(OpenRun(*run, Backend::kHeadless, error)) << error;
  RunStartUp(*run);
  testing::internal::CaptureStdout();  // the lesson's lines go to the terminal, whole
  for (int i = 0; i < 3; ++i) RunFrame(*run);
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::string newest = printed.substr(printed.rfind('\n', printed.size() - 2) + 1);
  ASSERT_TRUE(newest.starts_with("Goal 1 of 1: Throttle up")) << printed;
  const std::vector<std::string> lines = HintLinesInForce(*run);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<size_t>(kHintLineChars)) << line;
  EXPECT_TRUE(newest.starts_with(lines[0] + " " + lines[1] + " ")) << lines[0] << " / " << lines[1];
  EXPECT_TRUE(HintLinesInForce(*run, false).empty() || !HintLinesInForce(*run, false)[0].starts_with("Goal"));
  RunShutDown(*run);
  std::filesystem::current_path(started);
}

}  // namespace

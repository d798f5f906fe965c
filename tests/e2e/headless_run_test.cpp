// The program run for real, headless, on the tests' own tiny world.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/png_file.h"
#include "support/fixture_world.h"

namespace {

struct Screen {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(320 * y + x)]; }
};

Screen ReadDump(const std::string& dir, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
  Screen s;
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(dir + name, s.pixels, s.width, s.height, error)) << error;
  EXPECT_EQ(s.width, 320);
  EXPECT_EQ(s.height, 200);
  s.pixels.resize(64000);
  return s;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HeadlessRun, FirstFramesShowTitleBackdropAircraftAndBars) {
  const std::string world = WriteFixtureWorld("frames");
  WriteText(world + "/keys.rpl", "0 100\n");  // d: throttle 5 in the first frame
  RunResult run = RunSimulator("--headless -0 --data " + world + " --frames 3 --replay " + world +
                               "/keys.rpl --dump-frames " + world + "/dump --telemetry " + world + "/t.csv");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");  // too short a run for a frame-rate report

  Screen first = ReadDump(world + "/dump", 0);
  // The title: the first glyph's cell is columns 32-39 of rows 0-7, in colour 3, on black.
  int titlePixels = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 320; ++x) {
      uint8_t p = first.at(x, y);
      EXPECT_TRUE(p == 0 || p == 3) << x << "," << y;
      titlePixels += p == 3;
      if (x < 32) {
        EXPECT_EQ(p, 0);
      }
    }
  }
  EXPECT_GT(titlePixels, 34 * 6);  // 34 characters, most of them with several glyph pixels

  // First frame: the camera values are 0, so the horizon is frame row 80 and the
  // sky column 0. Frame row n above it shows sky image row 80 - n; row 81 down is ground.
  for (int n : {8, 30, 79, 80}) EXPECT_EQ(first.at(20, n), kSkyRowColourBase + (80 - n) % 50) << n;
  for (int n : {81, 150, 199}) EXPECT_EQ(first.at(20, n), 80) << n;
  // The strip puts mountain image row 25 on frame row 80 - 50 + (50 - 25 + 15) = 70.
  EXPECT_EQ(first.at(20, 70), kMountainMarkColour);
  EXPECT_EQ(first.at(311, 70), kMountainMarkColour);
  // The margins of the first frame still hold the composed strip: sky image
  // row 50 - n on frame rows n up to 50, ground below, the mark on row 40.
  EXPECT_EQ(first.at(7, 8), kSkyRowColourBase + 42);
  EXPECT_EQ(first.at(312, 40), kMountainMarkColour);
  EXPECT_EQ(first.at(7, 150), 80);
  // The square 200 units ahead, seen through the identity view of the first frame:
  // its corners project 16 pixels either side of the centre, so it fills drawing
  // columns 144-175 (screen 140-171) and rows 84-115.
  EXPECT_EQ(first.at(140, 84), kAircraftColour);
  EXPECT_EQ(first.at(171, 115), kAircraftColour);
  EXPECT_NE(first.at(139, 100), kAircraftColour);
  EXPECT_NE(first.at(172, 100), kAircraftColour);
  EXPECT_NE(first.at(150, 83), kAircraftColour);
  EXPECT_NE(first.at(150, 116), kAircraftColour);

  // The throttle bar of the first frame reaches the screen with the second:
  // drawing columns 320-321 are columns 0-1 of the next row, shown 4 columns
  // left, at screen columns 316-317 of rows 194-198.
  Screen second = ReadDump(world + "/dump", 1);
  for (int y = 194; y <= 198; ++y) {
    EXPECT_EQ(second.at(316, y), 6) << y;
    EXPECT_EQ(second.at(317, y), 6) << y;
  }
  EXPECT_EQ(second.at(316, 193), 0);
  EXPECT_EQ(second.at(318, 196), 0);
  // From the second frame on the margins are black, apart from the bars.
  for (int n : {8, 40, 150}) {
    EXPECT_EQ(second.at(7, n), 0);
    EXPECT_EQ(second.at(312, n), 0);
  }

  std::vector<std::string> telemetry = Lines(world + "/t.csv");
  ASSERT_EQ(telemetry.size(), 4u);
  EXPECT_EQ(telemetry[0],
            "frame,aileron,elevator,rudder,throttle,speed,angleOfAttack,rollAngle,autoLevel,resetRequest,"
            "positionX,positionY,positionZ,cameraYaw,cameraPitch,groundDistance,zoom,eyeY,"
            "p0,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11");
  EXPECT_EQ(telemetry[1].substr(0, 10), "0,0,0,0,5,");
  EXPECT_TRUE(std::filesystem::exists(world + "/dump/frame-000002.png"));
  EXPECT_FALSE(std::filesystem::exists(world + "/dump/frame-000003.png"));
}

// A headless run has no pilot to press Esc: it needs --frames or a replay
// that presses Esc, and is refused before start-up without one.
TEST(HeadlessRun, RunsOnlyWithAnEndInSight) {
  const std::string world = WriteFixtureWorld("end");
  WriteText(world + "/keys.rpl", "0 100\n");
  WriteText(world + "/esc.rpl", "0 100\n2 27\n");
  const std::string refusal = "rcsim: --headless runs until Esc: give --frames N, or a --replay that presses Esc\n";
  EXPECT_EQ(RunSimulator("--headless -0 --data " + world).output, refusal);
  EXPECT_EQ(RunSimulator("--headless -0 --data " + world + " --replay " + world + "/keys.rpl").output, refusal);
  const RunResult esc =
      RunSimulator("--headless -0 --data " + world + " --replay " + world + "/esc.rpl --telemetry " + world + "/t.csv");
  EXPECT_EQ(esc.output.find("rcsim:"), std::string::npos) << esc.output;
  EXPECT_EQ(Lines(world + "/t.csv").size(), 4u);  // the header and frames 0 to 2
}

// Asking for help is no failure: the usage text and status 0, unlike every run.
TEST(HeadlessRun, HelpPrintsTheUsageAndEndsWithStatusZero) {
  const RunResult help = RunSimulator("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: rcsim", 0), 0u) << help.output;
}

// A replay that holds stick readings but no calibration (a hand-written
// one, or a recording whose pilot skipped every stick) skips each stick's
// calibration screen as Enter would, and flies every frame, whatever sticks
// the switches ask for.
TEST(HeadlessRun, PortReadingsWithoutCalibrationSkipTheScreensAndFly) {
  const std::string world = WriteFixtureWorld("no-cal");
  WriteText(world + "/sticks.rpl", "port 0 100 100 100 100 1 1 1 1\nport 5 200 100 100 100 1 1 1 1\n");
  for (const char* sticks : {"-1", "-2", ""}) {
    SCOPED_TRACE(std::string("switch ") + sticks);
    const std::string telemetry = world + "/t" + sticks + ".csv";
    const RunResult run = RunSimulator(std::string("--headless ") + sticks + " --data " + world +
                                       " --frames 20 --replay " + world + "/sticks.rpl --telemetry " + telemetry);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 1);
    std::ifstream rows(telemetry);
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(rows), std::istreambuf_iterator<char>(), '\n'), 21);
  }
}

// A model on show flies nothing: each output that only a flight can fill
// is refused, before anything is written.
TEST(HeadlessRun, TheViewerRefusesTheOutputsOfAFlight) {
  const std::string world = WriteFixtureWorld("view-outputs");
  for (const char* option : {"--telemetry", "--record", "--sound-out"}) {
    SCOPED_TRACE(option);
    const RunResult run = RunSimulator("--headless --data " + world + " --view " + world + "/TRAINER.POL --frames 2 " +
                                       option + " " + world + "/out");
    EXPECT_EQ(run.output,
              "rcsim: --view shows a model standing still: --telemetry, --record and --sound-out need a flight\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(world + "/out"));
  }
}

}  // namespace

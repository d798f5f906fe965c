// The model viewer shows every model a model file can hold whole on the
// screen, from a small one to one whose corners stand at the ends of the
// 16-bit range.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "support/bundled_world.h"
#include "support/fixture_world.h"

namespace {

constexpr int kFirstPaint = 40;  // the cube's six faces have colours no backdrop pixel has
constexpr int kLastPaint = 45;

// A cube of the given edge about the origin, each face of its own colour.
std::string Cube(int edge) {
  const std::string h = std::to_string(edge / 2);
  const std::string m = "-" + h;
  std::string text = "8\n";
  for (const char* corner : {"mmm", "hmm", "hhm", "mhm", "mmh", "hmh", "hhh", "mhh"}) {
    for (int a = 0; a < 3; ++a) text += (corner[a] == 'h' ? h : m) + (a < 2 ? "," : "\n");
  }
  const char* const faces[] = {"0,1,2,3", "7,6,5,4", "0,4,5,1", "1,5,6,2", "2,6,7,3", "3,7,4,0"};
  text += "6\n";
  for (int f = 0; f < 6; ++f) text += "4," + std::to_string(kFirstPaint + f) + "\n" + faces[f] + "\n";
  return text + "0,0,0\n";
}

TEST(ViewerFit, EveryCubeIsSeenWholeInEveryFrame) {
  for (int edge : {100, 8000, 16000, 65534}) {
    SCOPED_TRACE(edge);
    const std::string world = WriteFixtureWorld("viewer-" + std::to_string(edge));
    WriteText(world + "/CUBE.POL", Cube(edge));
    const RunResult run = RunSimulator("--headless --data " + BundledWorld() + " --view " + world +
                                       "/CUBE.POL --frames 6 --dump-frames " + world + "/frames");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& picture : std::filesystem::directory_iterator(world + "/frames")) {
      std::vector<uint8_t> pixels;
      int width = 0;
      int height = 0;
      std::string error;
      ASSERT_TRUE(ReadIndexedPng(picture.path().string(), pixels, width, height, error)) << error;
      int painted = 0;
      int left = width, right = -1, top = height, bottom = -1;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const int colour = pixels[static_cast<size_t>(y * width + x)];
          if (colour < kFirstPaint || colour > kLastPaint) continue;
          ++painted;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      EXPECT_GT(painted, 2000) << picture.path() << ": too small to see, or not there";
      EXPECT_TRUE(left > 0 && right < width - 1 && top > 0 && bottom < height - 1)
          << picture.path() << ": cut by the screen's edge at x " << left << ".." << right << ", y " << top << ".."
          << bottom;
    }
  }
}

}  // namespace

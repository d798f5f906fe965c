// The desktop's sound through SDL's real audio code: with SDL's disk driver
// the device's stream lands in a file, and it must carry the flight's own
// samples, as --sound-out writes them, behind a short start-up offset. The
// device's clock is not the frame loop's, so the queue now and then holds the
// tone a moment; the frames arrive untouched between the fades.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_sound/sound_files.h"
#include "support/bundled_world.h"
#include "support/fixture_world.h"

namespace {

int LargestJump(const std::vector<int16_t>& stereo) {
  int largest = 0;
  for (size_t i = 2; i < stereo.size(); ++i) largest = std::max(largest, std::abs(stereo[i] - stereo[i - 2]));
  return largest;
}

class WindowAudioAtPace : public testing::TestWithParam<int> {};

// At every pace down to a frame a second (a second of sound in one frame) no
// splice clicks, and at the slow paces each frame but the first (faded in
// from silence) and the last two (the run ends, and its device closes, while
// they wait in the queue) reaches the device whole and in order, bar the few
// milliseconds after a splice where it is faded in.
TEST_P(WindowAudioAtPace, EveryFrameIsHeardOnceAndEverySpliceIsFaded) {
  const int fps = GetParam(), frames = fps < 5 ? 2 * fps + 3 : 2 * fps, perFrame = 44100 / fps;
  const std::string dir = WriteFixtureWorld("window-audio-" + std::to_string(fps));
  const std::string flight = "-0 --data " + BundledWorld() + " --replay " + BundledWorld() + "/demo.rpl --fps " +
                             std::to_string(fps) + " --frames " + std::to_string(frames) + " --sound-out " + dir;
  // A windowed run reads the user's settings file, whose volume or mute would change the samples.
  const RunResult window = RunSimulator(flight + "/window.wav --no-settings",
                                        "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk "
                                        "SDL_DISKAUDIOFILE=" +
                                            dir + "/device.raw");
  ASSERT_EQ(window.status, 1) << window.output;
  RunSimulator("--headless " + flight + "/headless.wav");

  const std::vector<int16_t> file = WavSamples(dir + "/window.wav");
  EXPECT_EQ(file, WavSamples(dir + "/headless.wav"));  // the window hears the flight as headless does
  const std::vector<int16_t> device = RawSamples(dir + "/device.raw");
  ASSERT_EQ(file.size(), static_cast<size_t>(frames * perFrame * 2));

  constexpr int kFadedIn = 256;  // sample frames of the queue's cross-fade
  auto from = device.begin();
  int found = 0;
  long startOffset = -1;
  for (int f = 1; f < frames - 2; ++f) {
    const auto frame = file.begin() + 2 * (f * perFrame + kFadedIn);
    const auto at = std::search(from, device.end(), frame, frame + 2 * (perFrame - kFadedIn));
    if (at == device.end()) continue;
    if (startOffset < 0) startOffset = (at - device.begin()) / 2 - (f * perFrame + kFadedIn);
    ++found;
    from = at + 2 * (perFrame - kFadedIn);
  }
  EXPECT_GE(startOffset, 0);
  EXPECT_LT(startOffset, 44100 / 4 + perFrame) << "more than a quarter second between the frame and the speaker";
  // At 30 frames a second and more a frame is shorter than the frame loop's jitter on a busy machine,
  // and now and then a little is dropped or held (faded); at the slow paces nothing may be.
  const int wanted = fps <= 7 ? frames - 3 : (frames - 3) * 8 / 10;
  EXPECT_GE(found, wanted) << "of the " << frames - 3 << " frames between the first and the last two, only " << found
                           << " came through";
  EXPECT_LE(LargestJump(device), LargestJump(file) * 5 / 4 + 300) << "a splice clicks";
}

INSTANTIATE_TEST_SUITE_P(Paces, WindowAudioAtPace, testing::Values(1, 2, 5, 7, 30, 60));

}  // namespace

namespace {

TEST(WindowAudio, NoAudioDeviceIsOneLineAndASilentFlight) {
  const RunResult run = RunSimulator("-0 --data " + BundledWorld() + " --frames 3",
                                     "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver");
  EXPECT_EQ(run.status, 1);
  // SDL's own words sit in the middle; the flight goes on and ends as any other.
  EXPECT_TRUE(run.output.starts_with("rcsim: no sound (SDL: ")) << run.output;
  EXPECT_TRUE(run.output.ends_with("); flying on in silence\n")) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

}  // namespace

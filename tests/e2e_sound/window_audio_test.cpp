// The desktop's sound through SDL's real audio code: with SDL's disk driver
// the device's stream lands in a file, and it must carry the flight's own
// samples, as --sound-out writes them, behind a short start-up offset. The
// device's clock is not the frame loop's, so the queue now and then drops a
// little audio or holds the tone; whole frames in between arrive untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e_sound/sound_files.h"
#include "support/bundled_world.h"
#include "support/fixture_world.h"

namespace {

TEST(WindowAudio, TheDeviceStreamCarriesTheSamplesOfTheSoundFile) {
  const std::string dir = WriteFixtureWorld("window-audio");
  const int fps = 60, frames = 120, perFrame = 44100 / fps;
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
  ASSERT_EQ(file.size(), static_cast<size_t>(frames * perFrame));

  // The first frame fades in from silence; from the second on, each frame is looked
  // for whole, in order, in the device's stream.
  auto from = device.begin();
  int found = 0;
  long startOffset = -1;
  for (int f = 1; f < frames; ++f) {
    const auto frame = file.begin() + f * perFrame;
    const auto at = std::search(from, device.end(), frame, frame + perFrame);
    if (at == device.end()) continue;
    if (startOffset < 0) startOffset = (at - device.begin()) - f * perFrame;
    ++found;
    from = at + perFrame;
  }
  EXPECT_GE(startOffset, 0);
  EXPECT_LT(startOffset, 44100 / 4) << "more than a quarter second between the frame and the speaker";
  EXPECT_GE(found, (frames - 1) * 6 / 10) << found << " of " << frames - 1 << " frames came through whole";
}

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

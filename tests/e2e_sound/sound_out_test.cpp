// --sound-out, --volume and --mute on real headless flights of the bundled world.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_sound/sound_files.h"
#include "support/bundled_world.h"
#include "support/fixture_world.h"

namespace {

namespace fs = std::filesystem;

TEST(SoundOut, SoakFlightSoundsTheSameTwiceNeverClipsAndChangesNothingOfTheFlight) {
  for (const char* model : {"TRAINER", "HOVER"}) {
    const std::string dir = WriteFixtureWorld(std::string("sound-soak-") + model);
    WriteSoakReplay(5, 3000, dir + "/soak.rpl");
    const std::string flight =
        std::string(model) + " --headless -0 --data " + BundledWorld() + " --replay " + dir + "/soak.rpl --frames ";
    RunSimulator(flight + "3000 --telemetry " + dir + "/silent.csv");
    RunSimulator(flight + "3000 --telemetry " + dir + "/a.csv --sound-out " + dir + "/a.wav");
    RunSimulator(flight + "3000 --telemetry " + dir + "/b.csv --sound-out " + dir + "/b.wav");
    RunSimulator(flight + "200 --dump-frames " + dir + "/silent");
    RunSimulator(flight + "200 --dump-frames " + dir + "/a --sound-out " + dir + "/short.wav");

    const std::string telemetry = ReadFile(dir + "/silent.csv");
    EXPECT_EQ(ReadFile(dir + "/a.csv"), telemetry) << model;
    EXPECT_EQ(ReadFile(dir + "/b.csv"), telemetry) << model;
    for (const fs::directory_entry& dump : fs::directory_iterator(dir + "/silent")) {
      const std::string name = dump.path().filename().string();
      ASSERT_EQ(ReadFile(dump.path().string()), ReadFile(dir + "/a/" + name)) << model << " " << name;
    }
    const std::vector<int16_t> sound = WavSamples(dir + "/a.wav");
    EXPECT_EQ(sound.size(), 3000u * 1470u) << model;
    EXPECT_EQ(ReadFile(dir + "/a.wav"), ReadFile(dir + "/b.wav")) << model;
    int loudest = 0;
    for (int16_t s : sound) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_GT(loudest, 1000) << model;
    EXPECT_LT(loudest, 32767) << model << ": a sample clipped";
  }
}

TEST(SoundOut, VolumeScalesTheFileAndMuteSilencesOnlyTheSpeakers) {
  const std::string dir = WriteFixtureWorld("sound-volume");
  const std::string flight = "--headless -0 --data " + BundledWorld() + " --replay " + BundledWorld() +
                             "/demo.rpl --frames 120 --sound-out " + dir;
  RunSimulator(flight + "/full.wav");
  RunSimulator(flight + "/half.wav --volume 50");
  RunSimulator(flight + "/muted.wav --mute");
  RunSimulator(flight + "/fps.wav --fps 60");
  const std::vector<int16_t> full = WavSamples(dir + "/full.wav");
  const std::vector<int16_t> half = WavSamples(dir + "/half.wav");
  ASSERT_EQ(half.size(), full.size());
  // The volume goes into the parts' whole-number levels: within 1 %, and the rounding
  // of each input of the distance filter's short average.
  for (size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(half[i], full[i] / 2, 8 + std::abs(full[i]) / 100) << i;
  EXPECT_EQ(WavSamples(dir + "/muted.wav"), full);
  EXPECT_EQ(WavSamples(dir + "/fps.wav").size(), 120u * 735u);  // the pacing rate shares out the second
}

TEST(SoundOut, RefusesToOverwriteAndSaysWhatIsWrong) {
  const std::string dir = WriteFixtureWorld("sound-refusals");
  WriteText(dir + "/taken.wav", "an earlier recording");
  struct Case {
    std::string arguments, message;
  };
  const Case cases[] = {
      {"--sound-out " + dir + "/taken.wav",
       "rcsim: " + dir + "/taken.wav: already exists; remove it or choose another name\n"},
      {"--sound-out " + dir + "/no/such/folder.wav",
       "rcsim: " + dir + "/no/such/folder.wav: cannot create the sound file: No such file or directory\n"},
      {"--volume 101", "rcsim: --volume needs a whole number from 0 to 100, not \"101\"\n"},
      {"--volume loud", "rcsim: --volume needs a whole number from 0 to 100, not \"loud\"\n"},
      {"--mute=loud", "rcsim: --mute wants yes or no, not \"loud\"\n"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunSimulator("--headless -0 --data " + BundledWorld() + " --frames 5 " + c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.output, c.message) << c.arguments;
  }
  EXPECT_EQ(ReadFile(dir + "/taken.wav"), "an earlier recording");
}

}  // namespace

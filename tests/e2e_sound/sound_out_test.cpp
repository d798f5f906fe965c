// --sound-out, --volume and --mute on real headless flights of the bundled world.

#include <gtest/gtest.h>
#include <sys/wait.h>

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
    EXPECT_EQ(sound.size(), 3000u * 1470u * 2u) << model;  // stereo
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
  const std::vector<int16_t> full = WavSamples(dir + "/full.wav");
  const std::vector<int16_t> half = WavSamples(dir + "/half.wav");
  ASSERT_EQ(half.size(), full.size());
  // 50 is heard about half as loud: the gain is 0.5^1.5 (-9 dB), within the samples' rounding.
  for (size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(half[i], full[i] * 0.35355, 1.5) << i;
  EXPECT_EQ(WavSamples(dir + "/muted.wav"), full);
}

TEST(SoundOut, ThePaceSharesOutEachSecondAndMonoKeepsOneChannel) {
  // Whatever the pace, n frames hold n / fps seconds of sound, to the sample frame.
  struct Case {
    int fps, frames;
    bool mono;
    size_t sampleFrames;
  };
  const Case cases[] = {{30, 120, false, 176400},
                        {60, 120, false, 88200},
                        {40, 40, false, 44100},
                        {7, 10, false, 63000},
                        {30, 30, true, 44100}};
  const std::string dir = WriteFixtureWorld("sound-pace");
  for (const Case& c : cases) {
    const std::string file =
        dir + "/" + std::to_string(c.fps) + "-" + std::to_string(c.frames) + (c.mono ? "-mono" : "") + ".wav";
    RunSimulator("--headless -0 --data " + BundledWorld() + " --replay " + BundledWorld() + "/demo.rpl --fps " +
                 std::to_string(c.fps) + " --frames " + std::to_string(c.frames) + (c.mono ? " --mono" : "") +
                 " --sound-out " + file);
    const int channels = c.mono ? 1 : 2;
    EXPECT_EQ(WavChannels(file), channels) << file;
    EXPECT_EQ(WavSamples(file).size(), c.sampleFrames * static_cast<size_t>(channels)) << file;
  }
}

TEST(SoundOut, TheHeaderCoversTheSamplesHoweverTheRunEnds) {
  const std::string dir = WriteFixtureWorld("sound-ends");
  // A long flight with no replay to end it, 44 sample frames a frame.
  const std::string flight =
      "--headless -0 --data " + BundledWorld() + " --fps 1000 --frames 2000000 --sound-out " + dir;
  // Another output failing in flight (the reader of its pipe gone) ends the run at once: the header
  // is written on the way out. (An output that fails as it opens is a failed start, which keeps nothing.)
  const std::string piped = "bash -c 'set -o pipefail; " + std::string(RCSIM_BINARY) + " " + flight +
                            "/failed.wav --telemetry /dev/stdout | head -c 100000 >/dev/null'";
  const int status = std::system(piped.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the run's own status, not death by SIGPIPE";
  EXPECT_GT(WavSamples(dir + "/failed.wav").size(), 0u);
  // A stop signal ends it as Esc does.
  RunSimulator(flight + "/hangup.wav", "timeout -s HUP 1");
  EXPECT_GT(WavSamples(dir + "/hangup.wav").size(), 44100u);
  // Killed outright, the header covers what reached the disk by its last update, a second of sound ago at most.
  RunSimulator(flight + "/killed.wav", "timeout -s KILL 1.5");
  const WavSizes killed = WavHeaderSizes(dir + "/killed.wav");
  EXPECT_EQ(killed.riff, killed.data + 36u);
  EXPECT_GT(killed.data, 0u);
  EXPECT_EQ(killed.data % 4u, 0u);
  EXPECT_LE(killed.data, killed.file - 44u);
  EXPECT_LE(killed.file - 44u - killed.data, 44100u * 4u + 65536u) << "more than a second beyond the header";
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

// What a run writes is never lost without a word: a full disk, a reader
// that goes away and a stop signal each end the run with what was written
// kept, and a start that fails leaves nothing behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "run/outputs.h"
#include "support/bundled_world.h"
#include "support/fixture_world.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Headless(const std::string& world, const std::string& arguments) {
  return "--headless -0 --data " + world + " " + arguments;
}

// Runs the program with a disk of 8 KiB mounted at world/disk in a mount
// namespace of its own, and copies what the disk holds to world/kept before
// the namespace goes. False when this machine lets no test mount a disk.
bool RunOnATinyDisk(const std::string& world, const std::string& arguments, RunResult& run) {
  const std::string disk = world + "/disk";
  fs::create_directories(disk);
  fs::create_directories(world + "/kept");
  const std::string mount = "mount -t tmpfs -o size=8k tmpfs " + disk;
  if (std::system(("unshare -m sh -c '" + mount + "' 2>/dev/null").c_str()) != 0) return false;
  const std::string script = mount + " && { " + RCSIM_BINARY + " " + arguments + " >" + world +
                             "/output.txt 2>&1; echo $? >" + world + "/status.txt; cp -a " + disk + "/. " + world +
                             "/kept; }";
  if (std::system(("unshare -m sh -c '" + script + "'").c_str()) != 0) return false;
  run.output = ReadFile(world + "/output.txt");
  run.status = std::atoi(ReadFile(world + "/status.txt").c_str());
  return true;
}

// The run ends when the disk fills, not at its end: a file output's frames
// are counted by dumping them to a folder off the tiny disk.
TEST(OutputFiles, AFullDiskEndsTheRunNamingTheFileAndKeepsWhatFitted) {
  struct Case {
    const char* what;
    int frames;
    const char* arguments;  // {disk} is the tiny disk
    const char* file;       // the output that fills it; a frame dump's pictures are all kept whole
  };
  const Case cases[] = {
      {"recording", 3000, "--replay {world}/soak.rpl --record {disk}/flight.rpl", "flight.rpl"},
      {"telemetry", 3000, "--telemetry {disk}/rows.csv", "rows.csv"},
      {"sound", 300, "--sound-out {disk}/flight.wav", "flight.wav"},
      {"frame dump", 30, "--dump-frames {disk}/frames", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string world = WriteFixtureWorld(std::string("full-disk-") + c.what[0]);
    WriteSoakReplay(5, 3000, world + "/soak.rpl");
    std::string arguments = "--frames " + std::to_string(c.frames) + " " + c.arguments;
    if (c.file) arguments += " --dump-frames {world}/shown";
    for (const auto& [name, value] : {std::pair{"{disk}", world + "/disk"}, std::pair{"{world}", world}}) {
      for (size_t at; (at = arguments.find(name)) != std::string::npos;)
        arguments.replace(at, std::strlen(name), value);
    }
    RunResult run;
    if (!RunOnATinyDisk(world, Headless(BundledWorld(), arguments), run))
      GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string head = "rcsim: " + world + "/disk/";
    const std::string tail = ": cannot write: No space left on device\n";
    ASSERT_TRUE(run.output.starts_with(head) && run.output.ends_with(tail)) << run.output;
    EXPECT_EQ(run.status, 1);
    const std::string failed = run.output.substr(head.size(), run.output.size() - head.size() - tail.size());
    if (c.file) {
      EXPECT_EQ(failed, c.file);
      EXPECT_GT(fs::file_size(world + "/kept/" + failed), 4000u) << "what fitted stays";
      const auto shown = std::distance(fs::directory_iterator(world + "/shown"), fs::directory_iterator());
      EXPECT_LT(shown, c.frames) << "the run flew on past the full disk";
    } else {
      EXPECT_FALSE(fs::exists(world + "/kept/" + failed)) << "a picture cut short is removed";
      for (const fs::directory_entry& picture : fs::directory_iterator(world + "/kept/frames")) {
        EXPECT_GT(picture.file_size(), 0u) << picture.path();
      }
    }
  }
}

// SIGTERM, SIGINT and SIGHUP (a closed terminal) end the flight as Esc
// would, headless and in a window: the recording ends with that Esc and
// replays to the very telemetry the run wrote, every row whole.
TEST(OutputFiles, AStoppedRunKeepsAFlightThatReplaysToTheSameEnd) {
  for (const char* backend : {"--headless", "--fps 0"}) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(backend) + " " + std::to_string(signal));
      const std::string world = WriteFixtureWorld("stopped-" + std::to_string(signal));
      WriteSoakReplay(9, 20000, world + "/soak.rpl");
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        const std::string command = std::string(RCSIM_BINARY) + " " + backend + " -0 --data " + BundledWorld() +
                                    " --frames 2000000000 --replay " + world + "/soak.rpl --record " + world +
                                    "/flight.rpl --telemetry " + world + "/flown.csv >/dev/null";
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      kill(pid, signal);
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
      EXPECT_EQ(WEXITSTATUS(status), 1);
      const std::string recording = ReadFile(world + "/flight.rpl");
      ASSERT_TRUE(recording.ends_with(" 27\n"))
          << recording.substr(recording.size() - std::min<size_t>(80, recording.size()));

      RunSimulator(
          Headless(BundledWorld(), "--replay " + world + "/flight.rpl --telemetry " + world + "/replayed.csv"));
      const std::string flown = ReadFile(world + "/flown.csv");
      EXPECT_GT(std::count(flown.begin(), flown.end(), '\n'), 10);
      EXPECT_EQ(flown, ReadFile(world + "/replayed.csv"));
    }
  }
}

// A run killed outright (SIGKILL, a power cut) leaves whole telemetry rows.
TEST(OutputFiles, AKilledRunLeavesOnlyWholeTelemetryRows) {
  const std::string world = WriteFixtureWorld("killed");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string command = std::string(RCSIM_BINARY) + " " +
                                Headless(BundledWorld(), "--frames 2000000000 --telemetry " + world + "/rows.csv");
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  const std::string rows = ReadFile(world + "/rows.csv");
  ASSERT_GT(std::count(rows.begin(), rows.end(), '\n'), 10);
  EXPECT_TRUE(rows.ends_with('\n')) << rows.substr(rows.rfind('\n'));
}

// A frame dump creates its pictures afresh: a link named like a frame is
// replaced by the picture, and what it pointed to stays as it was.
TEST(OutputFiles, AFrameDumpNeverWritesThroughALink) {
  const std::string world = WriteFixtureWorld("dump-link");
  fs::create_directory(world + "/d");
  WriteText(world + "/notes.txt", "my notes\n");
  fs::create_symlink("../notes.txt", world + "/d/frame-000000.png");
  WriteText(world + "/d/frame-000001.png", "an older picture");
  const RunResult run = RunSimulator(Headless(world, "--frames 2 --dump-frames " + world + "/d"));
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(ReadFile(world + "/notes.txt"), "my notes\n");
  for (const char* frame : {"/d/frame-000000.png", "/d/frame-000001.png"}) {
    EXPECT_FALSE(fs::is_symlink(world + frame)) << frame;
    EXPECT_TRUE(ReadFile(world + frame).starts_with("\x89PNG")) << frame;
  }
}

// Run with standard output closed, the program's own lines (here that a
// window has no sound) never land in the first file it opens.
TEST(OutputFiles, AClosedStandardOutputTakesNoOutputsPlace) {
  const std::string world = WriteFixtureWorld("closed-stdout");
  const std::string command = "SDL_AUDIODRIVER=no-such-driver " + std::string(RCSIM_BINARY) + " --fps 0 -0 --data " +
                              world + " --frames 3 --record " + world + "/flight.rpl >&-";
  std::system(command.c_str());
  const std::string recording = ReadFile(world + "/flight.rpl");
  EXPECT_EQ(recording.find("rcsim:"), std::string::npos) << recording;
  EXPECT_EQ(RunSimulator(Headless(world, "--replay " + world + "/flight.rpl")).output, "");
}

// A current folder that was removed under the program is one line, never a crash.
TEST(OutputFiles, ARemovedCurrentFolderIsOneLine) {
  const std::string world = WriteFixtureWorld("removed-folder");
  const std::string gone = world + "/gone";
  const RunResult run = RunSimulator(Headless(world, "--frames 3 --record flight.rpl"),
                                     "mkdir " + gone + " && cd " + gone + " && rmdir " + gone + " &&");
  EXPECT_EQ(run.output, "rcsim: flight.rpl: the current folder cannot be found: No such file or directory\n");
  EXPECT_EQ(run.status, 1);
}

// A reader that closes the pipe early is a failed write, said on standard
// error since standard output is that pipe; the recording so far stays.
TEST(OutputFiles, AClosedPipeIsAFailedWriteNotASilentEnd) {
  const std::string world = WriteFixtureWorld("closed-pipe");
  WriteSoakReplay(2, 3000, world + "/soak.rpl");
  const std::string command =
      "bash -c 'set -o pipefail; " + std::string(RCSIM_BINARY) + " " +
      Headless(BundledWorld(), "--frames 2000000000 --replay " + world + "/soak.rpl --record " + world +
                                   "/flight.rpl --telemetry /dev/stdout 2>" + world + "/error.txt") +
      " | head -1 >/dev/null'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the run's own status, not death by SIGPIPE";
  EXPECT_EQ(ReadFile(world + "/error.txt"), "rcsim: /dev/stdout: cannot write: Broken pipe\n");
  EXPECT_TRUE(ReadFile(world + "/flight.rpl").starts_with("# rcsim flight"));
}

// A start that fails leaves no recording to block the retry; telemetry, which
// a replay can make again, replaces the telemetry of an earlier run once the
// flight has started.
TEST(OutputFiles, AFailedStartLeavesNoRecordingAndTelemetryIsReplacedOnlyByAFlight) {
  const std::string world = WriteFixtureWorld("retry");
  fs::rename(world + "/TRAINER.POL", world + "/TRAINER.OLD");
  RunResult run = RunSimulator(Headless(world, "--frames 3 --record " + world + "/flight.rpl"));
  EXPECT_EQ(run.output, "Cannot open file TRAINER.POL\n");
  EXPECT_FALSE(fs::exists(world + "/flight.rpl"));

  fs::rename(world + "/TRAINER.OLD", world + "/TRAINER.POL");
  for (const char* frames : {"5", "3"}) {
    run = RunSimulator(Headless(world, std::string("--frames ") + frames + " --telemetry " + world + "/rows.csv"));
    EXPECT_EQ(run.output, "") << frames;
  }
  const std::string rows = ReadFile(world + "/rows.csv");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4) << "the header and the second run's three rows";

  // Replaced only by a flight that starts: a mistyped model leaves it whole, and nothing beside it.
  run = RunSimulator(Headless(world, "TRAINR --frames 3 --telemetry " + world + "/rows.csv"));
  EXPECT_EQ(run.output, "Cannot open file TRAINR.POL\n");
  EXPECT_EQ(ReadFile(world + "/rows.csv"), rows);
  for (const fs::directory_entry& entry : fs::directory_iterator(world)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("rows.csv.")) << entry.path();
  }
}

// Every output of the table takes a relative path from the folder the
// program was started in, never from the data folder it changes into.
TEST(OutputFiles, EveryOutputsRelativePathIsTakenFromTheStartingFolder) {
  const std::string world = WriteFixtureWorld("relative");
  const CurrentScratchFolder here("rcsim-relative");
  for (const OutputKind* kind : OutputKinds()) {
    SCOPED_TRACE(kind->option);
    const std::string name = std::string("out-") + kind->option;
    const RunResult run = RunSimulator(Headless(world, "--frames 2 --" + std::string(kind->option) + " " + name));
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(fs::exists(name)) << "not in the starting folder";
    EXPECT_FALSE(fs::exists(world + "/" + name)) << "written into the data folder";
  }
}

}  // namespace

#include "options/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

TEST(SettingsPath, XdgConfigHomeFirstThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {"/x/conf", "/home/p", "/x/conf/rcsim/rcsim.conf"},
      {nullptr, "/home/p", "/home/p/.config/rcsim/rcsim.conf"},
      {"", "/home/p", "/home/p/.config/rcsim/rcsim.conf"},
      {"conf", "/home/p", "/home/p/.config/rcsim/rcsim.conf"},  // a relative folder is no folder to rely on
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultSettingsPath(c.xdg, c.home), c.path) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(SettingsParse, NameValueLinesWithCommentsAndBlanks) {
  const std::string text =
      "# my transmitter\n"
      "\n"
      "stick-map = Joy2Y=-2,Joy1X=Radio #1:0\r\n"  // the value keeps its "=" and "#"
      "   fps=60   \n"
      "\t# indented comment\n"
      "data =\n"
      "scale = 4";  // no line end on the last line
  std::vector<Setting> settings;
  std::string error;
  ASSERT_TRUE(ParseSettings(text, "rcsim.conf", settings, error)) << error;
  ASSERT_EQ(settings.size(), 4u);
  const Setting expected[] = {
      {"stick-map", "Joy2Y=-2,Joy1X=Radio #1:0", 3},
      {"fps", "60", 4},
      {"data", "", 6},
      {"scale", "4", 7},
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(settings[i].name, expected[i].name);
    EXPECT_EQ(settings[i].value, expected[i].value);
    EXPECT_EQ(settings[i].line, expected[i].line);
  }
}

TEST(SettingsParse, ABrokenLineIsRefusedWithFileAndLine) {
  const char* const broken[] = {"fullscreen", "= 3", "  =", "fps 30"};
  for (const char* line : broken) {
    std::vector<Setting> settings;
    std::string error;
    EXPECT_FALSE(
        ParseSettings(std::string("# ok\nscale = 2\n") + line + "\nfps = 1\n", "/c/rcsim.conf", settings, error))
        << line;
    EXPECT_EQ(error, "/c/rcsim.conf:3: expected name = value");
  }
}

TEST(SettingsMerge, KeepsEveryLineItDoesNotReplace) {
  const std::string old =
      "# wiring of my radio\n"
      "stick-map = Joy2Y=-2\n"
      "\n"
      "volume-curve = steep\n"  // a name this program does not know
      "not a setting\n"
      "fps = 20\n"
      "stick-map = Joy1X=1\n"  // a second line of an updated name goes
      "  # last words";        // and the missing line end is put right
  const std::vector<Setting> updates = {{"stick-map", "Joy1Y=-1", 0}, {"scale", "2", 0}};
  EXPECT_EQ(MergeSettings(old, updates),
            "# wiring of my radio\n"
            "stick-map = Joy1Y=-1\n"
            "\n"
            "volume-curve = steep\n"
            "not a setting\n"
            "fps = 20\n"
            "  # last words\n"
            "scale = 2\n");
  EXPECT_EQ(MergeSettings("", {{"fps", "0", 0}}), "fps = 0\n");
}

using SettingsSave = InScratchFolder;

size_t FilesIn(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// The draft a save left beside rcsim.conf, or "".
std::string DraftOfSettings() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("rcsim.conf.")) return name;
  }
  return "";
}

TEST_F(SettingsSave, CreatesTheFolderAndReadsBackWhatItSaved) {
  const std::string path = "config/rcsim/rcsim.conf";
  std::string error;
  ASSERT_TRUE(SaveSettingsFile(path, {{"fullscreen", "yes", 0}}, error)) << error;
  ASSERT_TRUE(SaveSettingsFile(path, {{"fps", "50", 0}, {"fullscreen", "no", 0}}, error)) << error;
  EXPECT_EQ(ReadFile(path), "fullscreen = no\nfps = 50\n");
  EXPECT_EQ(FilesIn("config/rcsim"), 1u) << "no draft left";

  std::vector<Setting> settings;
  bool exists = false;
  ASSERT_TRUE(ReadSettingsFile(path, settings, exists, error)) << error;
  EXPECT_TRUE(exists);
  ASSERT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings[1].name, "fps");
  EXPECT_EQ(settings[1].line, 2);
}

TEST_F(SettingsSave, ReadingAMissingFileGivesNoSettingsAndAFolderIsNoSettingsFile) {
  std::vector<Setting> settings = {{"x", "y", 1}};
  bool exists = true;
  std::string error;
  EXPECT_TRUE(ReadSettingsFile("none.conf", settings, exists, error));
  EXPECT_FALSE(exists);
  EXPECT_TRUE(settings.empty());

  std::filesystem::create_directory("folder.conf");
  EXPECT_FALSE(ReadSettingsFile("folder.conf", settings, exists, error));
  EXPECT_EQ(error, "folder.conf: cannot open the settings file: not a regular file");
  EXPECT_FALSE(SaveSettingsFile("folder.conf", {{"fps", "1", 0}}, error));
  EXPECT_EQ(error, "folder.conf: cannot open the settings file: not a regular file");
}

// A save that dies half way through writing: the file size limit stops the
// writer at 16 bytes, and SIGXFSZ ends it there as a crash would.
TEST_F(SettingsSave, AnInterruptedSaveLeavesTheOldFileWhole) {
  const std::string old = "# keep me\nstick-map = Joy2Y=-2\nfps = 20\n";
  WriteFile("rcsim.conf", old);
  const std::vector<Setting> updates = {{"data", std::string(200, 'd'), 0}};

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit = {16, 16};
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_FSIZE, &limit);
    setrlimit(RLIMIT_CORE, &noCore);
    std::string error;
    SaveSettingsFile("rcsim.conf", updates, error);
    _exit(0);  // not reached: the writer is killed first
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(ReadFile("rcsim.conf"), old);
  ASSERT_NE(DraftOfSettings(), "");
  EXPECT_EQ(std::filesystem::file_size(DraftOfSettings()), 16u);  // it did die half way

  // The next save finishes beside the half-written draft.
  std::string error;
  ASSERT_TRUE(SaveSettingsFile("rcsim.conf", updates, error)) << error;
  EXPECT_EQ(ReadFile("rcsim.conf"), old + "data = " + std::string(200, 'd') + "\n");
}

// The same limit with the signal ignored: the write fails, the save says so
// and leaves nothing behind.
TEST_F(SettingsSave, AFailedSaveSaysSoAndLeavesTheOldFile) {
  const std::string old = "fps = 20\n";
  WriteFile("rcsim.conf", old);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool saved = SaveSettingsFile("rcsim.conf", {{"data", std::string(200, 'd'), 0}}, error);
    const bool named = error == "rcsim.conf: cannot write the settings file: File too large";
    _exit(!saved && named && DraftOfSettings().empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile("rcsim.conf"), old);
}

// What a save writes must read back as it was given: a line end would make
// a second line (and every later start stop), blanks at a value's ends
// would be trimmed, and a file over the reader's bound would be refused.
TEST_F(SettingsSave, AValueThatWouldNotReadBackIsRefusedBeforeAnythingIsSaved) {
  struct Case {
    std::string value;
    std::string problem;
  };
  const Case cases[] = {
      {"A\nframes=1", "\"A\\x0aframes=1\": a value must stay on one line"},
      {"x\r", "\"x\\x0d\": a value must stay on one line"},
      {"/tmp/x ", "\"/tmp/x \": blanks at its start or end would be lost"},
      {"\tJoy1X=1", "\"\\x09Joy1X=1\": blanks at its start or end would be lost"},
  };
  WriteFile("rcsim.conf", "fps = 20\n");
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SaveSettingsFile("rcsim.conf", {{"scale", "2", 0}, {"model", c.value, 0}}, error));
    EXPECT_EQ(error, "rcsim.conf: cannot keep model = " + c.problem);
  }
  const std::string nearlyFull = "fps = 20\n# " + std::string((1 << 20) - 12, '.') + "\n";
  WriteFile("full.conf", nearlyFull);
  std::string error;
  EXPECT_FALSE(SaveSettingsFile("full.conf", {{"scale", "2", 0}}, error));
  EXPECT_EQ(error, "full.conf: cannot save the settings: the file would be larger than 1048576 bytes");
  EXPECT_EQ(ReadFile("rcsim.conf"), "fps = 20\n");
  EXPECT_TRUE(ReadFile("full.conf") == nearlyFull);
  EXPECT_EQ(FilesIn("."), 2u);
}

// A settings file kept elsewhere through a link: the link stays, its target
// takes the new text with its own mode, and a planted name beside the file
// changes nothing.
TEST_F(SettingsSave, ALinkIsFollowedAndKeptAndTheModeStays) {
  std::filesystem::create_directory("dotfiles");
  WriteFile("dotfiles/rcsim.conf", "fps = 20\n");
  ASSERT_EQ(chmod("dotfiles/rcsim.conf", 0600), 0);
  std::filesystem::create_symlink("dotfiles/rcsim.conf", "rcsim.conf");
  WriteFile("notes.txt", "mine\n");
  std::filesystem::create_symlink("notes.txt", "rcsim.conf.new");

  std::string error;
  ASSERT_TRUE(SaveSettingsFile("rcsim.conf", {{"scale", "2", 0}}, error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink("rcsim.conf"));
  EXPECT_EQ(ReadFile("dotfiles/rcsim.conf"), "fps = 20\nscale = 2\n");
  EXPECT_EQ(std::filesystem::status("dotfiles/rcsim.conf").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(ReadFile("notes.txt"), "mine\n");
  EXPECT_EQ(FilesIn("dotfiles"), 1u);

  std::filesystem::create_symlink("loop", "loop");
  EXPECT_FALSE(SaveSettingsFile("loop", {{"scale", "2", 0}}, error));
  EXPECT_EQ(error, "loop: cannot save the settings file: Too many levels of symbolic links");
}

// Two saves at once, each of its own setting, on a file that is there and
// on one that is not yet: both land, and the file always reads.
TEST_F(SettingsSave, TwoSavesAtOnceBothLand) {
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) std::filesystem::remove("rcsim.conf");
    else WriteFile("rcsim.conf", "# mine\n");
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      children[c] = fork();
      ASSERT_GE(children[c], 0);
      if (children[c] == 0) {
        std::string error;
        _exit(SaveSettingsFile("rcsim.conf", {{c == 0 ? "scale" : "fps", std::to_string(round), 0}}, error) ? 0 : 1);
      }
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    std::vector<Setting> settings;
    bool exists = false;
    std::string error;
    ASSERT_TRUE(ReadSettingsFile("rcsim.conf", settings, exists, error)) << error;
    ASSERT_EQ(settings.size(), 2u) << "round " << round << ": " << ReadFile("rcsim.conf");
    ASSERT_EQ(FilesIn("."), 1u) << "round " << round;
  }
}

}  // namespace

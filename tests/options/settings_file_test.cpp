#include "options/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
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

TEST_F(SettingsSave, CreatesTheFolderAndReadsBackWhatItSaved) {
  const std::string path = "config/rcsim/rcsim.conf";
  std::string error;
  ASSERT_TRUE(SaveSettingsFile(path, {{"fullscreen", "yes", 0}}, error)) << error;
  ASSERT_TRUE(SaveSettingsFile(path, {{"fps", "50", 0}, {"fullscreen", "no", 0}}, error)) << error;
  EXPECT_EQ(ReadFile(path), "fullscreen = no\nfps = 50\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));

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
  EXPECT_EQ(std::filesystem::file_size("rcsim.conf.new"), 16u);  // it did die half way

  // The next save writes over the half-written draft and finishes.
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
    const bool named = error == "rcsim.conf.new: cannot write the settings file: File too large";
    _exit(!saved && named && !std::filesystem::exists("rcsim.conf.new") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile("rcsim.conf"), old);
}

}  // namespace

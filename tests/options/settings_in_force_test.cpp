/*
 * Checks how a run's settings are put together from the command line, a settings file and the
 * defaults, and how they are written back. The scratch folder doubles as the home folder, so a
 * file under .config/rcsim in it is found without being named. Read runs the real parser and
 * returns a Reading; OriginOf turns one entry of its settings list into text that shows both the
 * value and where it came from. The saving tests hand a Reading's inForce on to SaveGivenSettings,
 * then look at the file or the error.
 */
#include "options/settings_in_force.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_folder.h"

namespace {

using SettingsInForceTest = InScratchFolder;

struct Reading {
  bool ok = false;
  CommandLine commandLine;
  SettingsInForce inForce;
  std::string error;
};

// A windowed run whose home folder is the current one.
Reading Read(std::vector<const char*> args, const std::string& installedData = "") {
  // The parser gets a whole argv, so the program name goes in front; tests pass only what follows
  // it.
  args.insert(args.begin(), "rcsim");
  // Kept in a named string because the call below is given a pointer into it.
  const std::string home = std::filesystem::current_path().string();
  Reading run;
  run.ok = ReadCommandLineAndSettings(static_cast<int>(args.size()), args.data(), nullptr, home.c_str(), installedData,
                                      run.commandLine, run.inForce, run.error);
  return run;
}

// Gives "value # origin" for the first setting of that name; a name not in the list gives
// "(none)", so the comparison fails with a readable text.
std::string OriginOf(const Reading& run, const std::string& name) {
  for (const SettingInForce& setting : run.inForce.settings) {
    if (setting.name == name) return setting.value + " # " + setting.origin;
  }
  return "(none)";
}

TEST_F(SettingsInForceTest, TheFileGoesUnderTheCommandLine) {
  std::filesystem::create_directories(".config/rcsim");
  const std::string path = (std::filesystem::current_path() / ".config/rcsim/rcsim.conf").string();
  WriteFile(path,
            "stick-map = Joy2Y=-2\n"
            "fullscreen = yes\n"
            "model = HOVER\n"
            "stick-map = Joy1X=1:0\n"  // a second map adds to the first, as on the command line
            "scale = 2\n");

  const Reading fromFile = Read({});
  ASSERT_TRUE(fromFile.ok) << fromFile.error;
  EXPECT_EQ(fromFile.commandLine.stickMaps, (std::vector<std::string>{"Joy2Y=-2", "Joy1X=1:0"}));
  EXPECT_TRUE(fromFile.commandLine.fullscreen);
  EXPECT_EQ(fromFile.commandLine.modelFileName, "HOVER.POL");
  EXPECT_EQ(fromFile.commandLine.scale, 2);
  EXPECT_EQ(OriginOf(fromFile, "stick-map"), "Joy2Y=-2,Joy1X=1:0 # " + path + ":1,4");
  EXPECT_EQ(OriginOf(fromFile, "fps"), "30 # default");

  // Any --stick-map replaces the file's maps; a switch can be turned off.
  const Reading beaten = Read({"--stick-map", "Joy1Y=-", "--fullscreen=no", "TRAINER", "--scale=4"});
  ASSERT_TRUE(beaten.ok) << beaten.error;
  EXPECT_EQ(beaten.commandLine.stickMaps, (std::vector<std::string>{"Joy1Y=-"}));
  EXPECT_FALSE(beaten.commandLine.fullscreen);
  // The bare word is the model: it beats the file's HOVER and gets the same .POL ending.
  EXPECT_EQ(beaten.commandLine.modelFileName, "TRAINER.POL");
  EXPECT_EQ(beaten.commandLine.scale, 4);
  EXPECT_EQ(OriginOf(beaten, "fullscreen"), "no # command line");
  EXPECT_EQ(OriginOf(beaten, "model"), "TRAINER.POL # command line");

  // The file is still in the home folder, so empty maps and an empty path show that it was passed
  // over.
  const Reading ignored = Read({"--no-settings"});
  ASSERT_TRUE(ignored.ok) << ignored.error;
  EXPECT_TRUE(ignored.commandLine.stickMaps.empty());
  EXPECT_EQ(ignored.inForce.path, "");
}

TEST_F(SettingsInForceTest, ANamedFileMustBeThereUnlessItIsToBeWritten) {
  EXPECT_EQ(Read({"--settings-file", "none.conf"}).error,
            "none.conf: cannot open the settings file: No such file or directory");
  // x.conf does not exist either, yet the clash of options is what gets reported.
  EXPECT_EQ(Read({"--settings-file", "x.conf", "--no-settings"}).error,
            "--no-settings and --settings-file exclude each other");

  // The folder must exist before saving, which refuses a data folder that is not there.
  std::filesystem::create_directory("world");
  // new.conf does not exist yet; --save-settings is what makes that acceptable here.
  Reading save = Read({"--settings-file", "new.conf", "--save-settings", "--data", "world", "--fps", "20", "--headless",
                       "--frames", "3"});
  ASSERT_TRUE(save.ok) << save.error;
  std::string error;
  ASSERT_TRUE(SaveGivenSettings(save.inForce, error)) << error;
  EXPECT_TRUE(save.inForce.fileExists);  // what --settings then reports
  // Only the settings among the options, and the data folder as seen from here.
  const std::string world = (std::filesystem::current_path() / "world").string();
  const Reading saved = Read({"--settings-file", "new.conf"});
  ASSERT_TRUE(saved.ok) << saved.error;
  // The relative "world" comes back as a full path, so the saved file does not depend on the
  // folder a later run starts in.
  EXPECT_EQ(OriginOf(saved, "data"), world + " # new.conf:2");
  EXPECT_EQ(OriginOf(saved, "fps"), "20 # new.conf:1");
  // --frames 3 was given but is no setting to keep, so the run read back has -1 here.
  EXPECT_EQ(saved.commandLine.frames, -1);

  Reading nothing = Read({"--settings-file", "new.conf", "--save-settings", "--headless"});
  ASSERT_TRUE(nothing.ok) << nothing.error;
  EXPECT_FALSE(SaveGivenSettings(nothing.inForce, error));
  EXPECT_EQ(error, "--save-settings: this command line gives no setting to keep (see --help)");
  // --fps is worth keeping this time; what is lacking is a file to keep it in.
  Reading headless = Read({"--save-settings", "--headless", "--fps", "3"});
  EXPECT_FALSE(SaveGivenSettings(headless.inForce, error));
  EXPECT_EQ(error,
            "--save-settings has no settings file to write: a headless run reads one only when named with "
            "--settings-file");
}

// A data folder that is not there would stop every later run.
TEST_F(SettingsInForceTest, AMissingDataFolderIsNeverSaved) {
  Reading save = Read({"--settings-file", "new.conf", "--save-settings", "--data", "no/such", "--fps", "20"});
  // Reading accepts the missing folder; only saving checks for it.
  ASSERT_TRUE(save.ok) << save.error;
  std::string error;
  EXPECT_FALSE(SaveGivenSettings(save.inForce, error));
  EXPECT_EQ(error, "--data no/such: No such file or directory; nothing saved");
  // The valid --fps is not kept either: one bad value stops the whole save before the file is
  // created.
  EXPECT_FALSE(std::filesystem::exists("new.conf"));
}

// The data folder nobody names: the current one when it holds any of the
// world's files, else the installed one when it is a folder.
TEST_F(SettingsInForceTest, AnUnnamedDataFolderIsTheCurrentOneWithWorldFilesElseTheInstalledOne) {
  const std::string installed = (std::filesystem::current_path() / "installed").string();
  std::filesystem::create_directory(installed);
  const std::string fromInstalled =
      installed + " # the installed data folder, since the current folder holds no data files";
  const std::string fromCurrent = " # default: the current folder, which holds the data files";
  // The value is empty here, so the text begins with the space before the "#".
  EXPECT_EQ(OriginOf(Read({}), "data"), " # default");
  EXPECT_EQ(OriginOf(Read({}, installed + "/none"), "data"), " # default");
  EXPECT_EQ(OriginOf(Read({}, installed), "data"), fromInstalled);
  EXPECT_EQ(Read({}, installed).commandLine.dataDir, installed);
  EXPECT_EQ(OriginOf(Read({"--data", "mine"}, installed), "data"), "mine # command line");

  std::filesystem::create_directories(".config/rcsim");
  WriteFile(".config/rcsim/rcsim.conf", "data = kept\n");
  // Only "kept # " is compared, as the rest names the file; it shows that a saved folder beats the
  // installed one.
  EXPECT_EQ(OriginOf(Read({}, installed), "data").substr(0, 7), "kept # ");
  std::filesystem::remove(".config/rcsim/rcsim.conf");

  // Any one of these files is enough, even an empty one; each is removed again so that the next is
  // tried alone.
  for (const char* file : {"qorvan.pal", "sky.bmp", "mount.bmp"}) {
    WriteFile(file, "");
    EXPECT_EQ(OriginOf(Read({}, installed), "data"), fromCurrent) << file;
    EXPECT_EQ(Read({}, installed).commandLine.dataDir, "") << file;
    std::filesystem::remove(file);
  }
  EXPECT_EQ(OriginOf(Read({}, installed), "data"), fromInstalled);
}

}  // namespace

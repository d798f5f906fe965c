// The command line over the settings file. The file's settings go first,
// each through the same option as on the command line and checked the same
// way; the command line's options follow, so they win, and a name the
// command line gives hides every line of that name in the file. A headless
// run reads a settings file only when one is named, so that no run of a test
// depends on the machine it runs on.
#pragma once

#include <string>
#include <vector>

#include "options/command_line.h"
#include "options/settings_file.h"

struct SettingInForce {
  std::string name;
  std::string value;
  std::string origin;  // "default", "command line" or "FILE:LINE"
};

struct SettingsInForce {
  std::string path;       // the settings file of this run; empty: none
  std::string whyNoFile;  // when there is none
  bool fileExists = false;
  std::vector<Setting> unknown;          // lines of the file that name no setting; left alone
  std::vector<SettingInForce> settings;  // every kept setting, in the option table's order
};

// Reads the arguments (argv[1..]) and the settings file they lead to into
// commandLine. xdgConfigHome and home are the environment's values, null
// when unset. When neither names a data folder and the current folder holds
// none of the world's files, the data folder is installedData, if that is a
// folder ("" for none). Fails with one line: the command line's error, or
// "FILE:LINE: problem" for the first bad line of the file.
bool ReadCommandLineAndSettings(int argc, const char* const* argv, const char* xdgConfigHome, const char* home,
                                const std::string& installedData, CommandLine& commandLine, SettingsInForce& inForce,
                                std::string& error);

// --save-settings: the settings this command line gave, merged into the
// file, which then exists. A --data folder that is not there is refused.
bool SaveGivenSettings(SettingsInForce& inForce, std::string& error);

// --settings: the file's path, every setting in force and where it came
// from, and the file's lines that were left alone.
std::string SettingsReport(const SettingsInForce& inForce);

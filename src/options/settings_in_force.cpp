/*
 * Works out the value of each kept setting for a run and where it came from: defaults first, then
 * the settings file, then the arguments, each over the one before. ReadCommandLineAndSettings
 * builds the merged CommandLine and a SettingsInForce record; SaveGivenSettings and SettingsReport
 * work from that record alone, so the read has to come first. The origin text links them: it
 * decides what a save writes, and the report prints it.
 */
#include "options/settings_in_force.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/quoted_text.h"
#include "platform/world_files.h"

namespace {

bool Given(const CommandLine& commandLine, const std::string& name) {
  const std::vector<std::string>& given = commandLine.givenOptions;
  return std::find(given.begin(), given.end(), name) != given.end();
}

// The settings file of this run, or why there is none.
std::string SettingsPathOf(const CommandLine& commandLine, const char* xdgConfigHome, const char* home,
                           std::string& whyNoFile) {
  // A named file comes first, so it also counts in a headless run; its clash with --no-settings is
  // refused by the caller.
  if (!commandLine.settingsFile.empty()) return commandLine.settingsFile;
  if (commandLine.noSettings) {
    whyNoFile = "--no-settings";
    return {};
  }
  if (commandLine.headless) {
    whyNoFile = "a headless run reads one only when named with --settings-file";
    return {};
  }
  std::string path = DefaultSettingsPath(xdgConfigHome, home);
  if (path.empty()) whyNoFile = "neither XDG_CONFIG_HOME nor HOME names a folder";
  return path;
}

// The data folder as seen from here, since the next run may start anywhere;
// one that is not there would stop every later run, so it is never kept.
bool AbsoluteFolder(std::string& folder, std::string& error) {
  std::error_code ec;
  // From /games/run, "../data" becomes "/games/data".
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
  if (ec || !std::filesystem::is_directory(absolute, ec)) {
    error = "--data " + folder + ": " + (ec ? ec.message() : "not a folder") + "; nothing saved";
    return false;
  }
  folder = absolute.string();
  return true;
}

std::string Where(const std::string& path, const Setting& setting) { return path + ":" + std::to_string(setting.line); }

bool CurrentFolderHoldsWorldFiles() {
  std::error_code ignored;
  for (const char* file : {kPaletteFile, kSkyFile, kMountainFile}) {
    if (std::filesystem::exists(file, ignored)) return true;
  }
  return false;
}

// With no data folder named, the current folder is the data folder when it
// holds any of the world's files, so that a folder of one's own always
// wins; otherwise the installed one, when there is one. Says which and why.
std::string ChooseUnnamedDataFolder(const std::string& installedData, CommandLine& commandLine) {
  if (CurrentFolderHoldsWorldFiles()) return "default: the current folder, which holds the data files";
  std::error_code ignored;
  if (installedData.empty() || !std::filesystem::is_directory(installedData, ignored)) return "default";
  commandLine.dataDir = installedData;
  return "the installed data folder, since the current folder holds no data files";
}

}  // namespace

bool ReadCommandLineAndSettings(int argc, const char* const* argv, const char* xdgConfigHome, const char* home,
                                const std::string& installedData, CommandLine& commandLine, SettingsInForce& inForce,
                                std::string& error) {
  // This first pass only tells which options were given and which file to read; its other values
  // are dropped.
  CommandLine given;
  if (!ParseCommandLine(argc, argv, given, error)) return false;
  if (given.noSettings && !given.settingsFile.empty()) {
    error = "--no-settings and --settings-file exclude each other";
    return false;
  }
  SettingsInForce found;
  found.path = SettingsPathOf(given, xdgConfigHome, home, found.whyNoFile);
  std::vector<Setting> fileSettings;
  // Help and version skip the file, so a broken one cannot keep them from being shown.
  if (!found.path.empty() && !given.help && !given.version) {
    if (!ReadSettingsFile(found.path, fileSettings, found.fileExists, error)) return false;
    // A missing file is an error only when the line names it, and not even then with
    // --save-settings, which can create it.
    if (!found.fileExists && !given.settingsFile.empty() && !given.saveSettings) {
      error = found.path + ": cannot open the settings file: No such file or directory";
      return false;
    }
  }

  CommandLine merged;
  std::map<std::string, std::string> origins;
  for (const Setting& setting : fileSettings) {
    switch (KindOfOption(setting.name)) {
      case OptionKind::kUnknown: found.unknown.push_back(setting); continue;
      case OptionKind::kCommandLineOnly:
        error =
            Where(found.path, setting) + ": " + setting.name + " is an option of the command line only, not a setting";
        return false;
      case OptionKind::kSetting: break;
    }
    // The argument wins, so the file's value is not even checked: a bad one there does not stop a
    // run that overrides it. A name that only the command line may use is refused above all the
    // same.
    if (Given(given, setting.name)) continue;
    if (!ApplyOption(setting.name, setting.value, merged, error)) {
      error = Where(found.path, setting) + ": " + error;
      return false;
    }
    std::string& origin = origins[setting.name];
    origin = origin.empty() ? Where(found.path, setting) : origin + "," + std::to_string(setting.line);
  }
  // Parsed once already, so it cannot fail now.
  if (!ParseCommandLine(argc, argv, merged, error)) return false;
  // Has to follow the second parse, when an empty dataDir means that neither file nor arguments
  // named one, and precede KeptSettings, which reads the folder chosen here.
  if (merged.dataDir.empty()) origins["data"] = ChooseUnnamedDataFolder(installedData, merged);

  for (const Setting& kept : KeptSettings(merged)) {
    // SaveGivenSettings compares with this exact text, so the two must change together.
    std::string origin = Given(given, kept.name) ? "command line" : origins[kept.name];
    found.settings.push_back({kept.name, kept.value, origin.empty() ? "default" : origin});
  }
  if (!found.path.empty()) {
    std::error_code ec;
    // Resolved while the current folder is still the one the run started in; a relative path would
    // mean another file once the run changes into its data folder.
    merged.settingsFileRead = std::filesystem::absolute(found.path, ec).string();
  }
  commandLine = merged;
  inForce = found;
  return true;
}

// Call it before changing into the data folder, since relative paths are resolved against the
// current one. Only settings the arguments gave are written; those from the file, the defaults and
// a data folder chosen for the run are left out.
bool SaveGivenSettings(SettingsInForce& inForce, std::string& error) {
  if (inForce.path.empty()) {
    error = "--save-settings has no settings file to write: " + inForce.whyNoFile;
    return false;
  }
  std::vector<Setting> updates;
  for (const SettingInForce& setting : inForce.settings) {
    if (setting.origin != "command line") continue;
    std::string value = setting.value;
    // The data folder as seen from here, since the next run may start anywhere.
    if (setting.name == "data" && !value.empty() && !AbsoluteFolder(value, error)) return false;
    updates.push_back({setting.name, value, 0});
  }
  if (updates.empty()) {
    error = "--save-settings: this command line gives no setting to keep (see --help)";
    return false;
  }
  if (!SaveSettingsFile(inForce.path, updates, error)) return false;
  // A report made after the save then no longer says "not written yet".
  inForce.fileExists = true;
  return true;
}

std::string SettingsReport(const SettingsInForce& inForce) {
  std::string report = "Settings file: ";
  if (inForce.path.empty()) report += "none (" + inForce.whyNoFile + ")\n";
  else report += inForce.path + (inForce.fileExists ? "\n" : " (not written yet)\n");
  constexpr size_t kOriginColumn = 40;
  for (const SettingInForce& setting : inForce.settings) {
    std::string line = setting.name + " = " + setting.value;
    // Pads so that the origins line up: "mute = no" has 9 characters and gets 31 blanks. A line of
    // 39 or more gets a single blank, so value and origin never touch.
    line.append(line.size() + 1 < kOriginColumn ? kOriginColumn - line.size() : 1, ' ');
    report += line + "# " + setting.origin + "\n";
  }
  for (const Setting& unknown : inForce.unknown) {
    report += Where(inForce.path, unknown) + ": " + QuotedForMessage(unknown.name) + " is no setting; left as it is\n";
  }
  return report;
}

#include "options/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/input_file.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The lines of text without their line ends; a last line without one counts.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

enum class LineKind { kNothing, kSetting, kBroken };

LineKind ReadLine(std::string_view line, Setting& setting) {
  const std::string_view content = Trimmed(line);
  if (content.empty() || content.front() == '#') return LineKind::kNothing;
  const size_t equals = content.find('=');
  if (equals == std::string_view::npos) return LineKind::kBroken;
  const std::string_view name = Trimmed(content.substr(0, equals));
  if (name.empty()) return LineKind::kBroken;
  setting.name = name;
  setting.value = Trimmed(content.substr(equals + 1));
  return LineKind::kSetting;
}

std::string SettingLine(const Setting& setting) { return setting.name + " = " + setting.value; }

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Far more than any settings file holds; a file this big is something else.
constexpr int64_t kMaxSettingsBytes = 1 << 20;

// The whole file at path. A missing file is empty and not an error.
bool ReadText(const std::string& path, std::string& text, bool& exists, std::string& error) {
  text.clear();
  exists = false;
  const InputFile input = OpenInputFile(path, kMaxSettingsBytes);
  if (input.problem == InputFileProblem::kMissing) return true;
  if (input.problem != InputFileProblem::kNone) {
    error = path + ": cannot open the settings file: " + DescribeProblem(input, kMaxSettingsBytes);
    return false;
  }
  exists = true;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, input.file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(input.file) != 0;
  std::fclose(input.file);
  if (failed) error = path + ": cannot read the settings file";
  return !failed;
}

// Writes text to a new file and renames it to path. On failure the new file
// goes and whatever was at path stays.
bool ReplaceFile(const std::string& path, std::string_view text, std::string& error) {
  const std::string draft = path + ".new";
  const int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    error = draft + ": cannot write the settings file: " + std::strerror(errno);
    return false;
  }
  int failure = 0;
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(draft.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    error = draft + ": cannot write the settings file: " + std::strerror(failure);
    ::unlink(draft.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string DefaultSettingsPath(const char* xdgConfigHome, const char* home) {
  // Relative values are not folders one can rely on, whatever the current folder is.
  if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/rcsim/rcsim.conf";
  if (home && home[0] == '/') return std::string(home) + "/.config/rcsim/rcsim.conf";
  return {};
}

bool ParseSettings(std::string_view text, const std::string& path, std::vector<Setting>& settings, std::string& error) {
  std::vector<Setting> parsed;
  const std::vector<std::string_view> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    Setting setting;
    setting.line = static_cast<int>(i + 1);
    switch (ReadLine(lines[i], setting)) {
      case LineKind::kNothing: break;
      case LineKind::kSetting: parsed.push_back(setting); break;
      case LineKind::kBroken:
        error = path + ":" + std::to_string(setting.line) + ": expected name = value";
        return false;
    }
  }
  settings = parsed;
  return true;
}

bool ReadSettingsFile(const std::string& path, std::vector<Setting>& settings, bool& exists, std::string& error) {
  settings.clear();
  std::string text;
  return ReadText(path, text, exists, error) && ParseSettings(text, path, settings, error);
}

std::string MergeSettings(std::string_view text, const std::vector<Setting>& updates) {
  std::vector<bool> written(updates.size(), false);
  std::string merged;
  for (std::string_view line : Lines(text)) {
    Setting setting;
    size_t update = updates.size();
    if (ReadLine(line, setting) == LineKind::kSetting) {
      for (size_t u = 0; u < updates.size(); ++u) {
        if (updates[u].name == setting.name) update = u;
      }
    }
    if (update == updates.size()) {
      merged.append(line);
      merged += '\n';
    } else if (!written[update]) {
      merged += SettingLine(updates[update]) + "\n";
      written[update] = true;
    }
  }
  for (size_t u = 0; u < updates.size(); ++u) {
    if (!written[u]) merged += SettingLine(updates[u]) + "\n";
  }
  return merged;
}

bool SaveSettingsFile(const std::string& path, const std::vector<Setting>& updates, std::string& error) {
  std::string old;
  bool exists = false;
  if (!ReadText(path, old, exists, error)) return false;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = folder.string() + ": cannot create the settings folder: " + ec.message();
    return false;
  }
  return ReplaceFile(path, MergeSettings(old, updates), error);
}

#include "options/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/input_file.h"
#include "platform/quoted_text.h"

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

// The file a save replaces: path, or where the chain of links at path
// ends, so that a link stays a link and its target gets the new text.
bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    char link[4096];
    const ssize_t length = ::readlink(target.c_str(), link, sizeof link);
    if (length < 0) return true;  // not a link (or not there): the file itself
    if (static_cast<size_t>(length) == sizeof link) break;
    const std::string_view to(link, static_cast<size_t>(length));
    const size_t slash = target.rfind('/');
    target = to.front() == '/' || slash == std::string::npos ? std::string(to)
                                                             : target.substr(0, slash + 1) + std::string(to);
  }
  error = path + ": cannot save the settings file: " + std::strerror(ELOOP);
  return false;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file at target, open and locked against every other save; created
// empty when missing (created is then true). A save that replaced the file
// while this one waited for the lock leaves the lock on a file that is no
// longer there, so the lock is taken again on the file now at target.
bool LockSettingsFile(const std::string& target, const std::string& path, int& fd, bool& created, std::string& error) {
  for (;;) {
    created = false;
    fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(target.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      created = fd >= 0;
      if (fd < 0 && errno == EEXIST) continue;  // another save created it first
    }
    if (fd < 0) {
      error = path + ": cannot open the settings file: " + std::strerror(errno);
      return false;
    }
    struct stat locked = {};
    struct stat current = {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &locked) != 0) {
      error = path + ": cannot lock the settings file: " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (::stat(target.c_str(), &current) == 0 && current.st_dev == locked.st_dev && current.st_ino == locked.st_ino) {
      return true;
    }
    ::close(fd);
  }
}

// The text of the locked file, refused as the reader refuses it.
bool ReadLockedText(int fd, const std::string& path, std::string& text, std::string& error) {
  struct stat status = {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = path + ": cannot open the settings file: not a regular file";
    return false;
  }
  if (status.st_size > kMaxSettingsBytes) {
    error = path + ": cannot open the settings file: larger than " + std::to_string(kMaxSettingsBytes) + " bytes";
    return false;
  }
  text.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || text.size() + static_cast<size_t>(got) > kMaxSettingsBytes) {
      error = path + ": cannot read the settings file";
      return false;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
}

// Writes text into a draft of a name of its own beside target, with the
// mode of the file it replaces, and renames it over target; the folder is
// synced so that the new name survives a crash. On failure the draft goes
// and target stays as it was.
bool ReplaceFile(const std::string& target, const std::string& path, mode_t mode, std::string_view text,
                 std::string& error) {
  std::string draft = target + ".XXXXXX";
  const int fd = ::mkostemp(draft.data(), O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot write the settings file: " + std::strerror(errno);
    return false;
  }
  int failure = 0;
  if (::fchmod(fd, mode) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(draft.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    error = path + ": cannot write the settings file: " + std::strerror(failure);
    ::unlink(draft.c_str());
    return false;
  }
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

// Why value cannot stand in a line that reads back as it is, or empty.
std::string WhyNotOneLine(const std::string& value) {
  if (value.find_first_of("\n\r") != std::string::npos) return "a value must stay on one line";
  if (Trimmed(value).size() != value.size()) return "blanks at its start or end would be lost";
  return {};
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
  for (const Setting& update : updates) {
    const std::string why = WhyNotOneLine(update.value);
    if (!why.empty()) {
      error = path + ": cannot keep " + update.name + " = " + QuotedForMessage(update.value) + ": " + why;
      return false;
    }
  }
  std::string target;
  if (!FollowLinks(path, target, error)) return false;
  const std::string folder = FolderOf(target);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = folder + ": cannot create the settings folder: " + ec.message();
    return false;
  }
  int fd = -1;
  bool created = false;
  if (!LockSettingsFile(target, path, fd, created, error)) return false;
  std::string old;
  struct stat status = {};
  bool saved = ReadLockedText(fd, path, old, error) && ::fstat(fd, &status) == 0;
  if (saved) {
    const std::string merged = MergeSettings(old, updates);
    if (merged.size() > static_cast<size_t>(kMaxSettingsBytes)) {
      error = path + ": cannot save the settings: the file would be larger than " + std::to_string(kMaxSettingsBytes) +
              " bytes";
      saved = false;
    } else {
      saved = ReplaceFile(target, path, status.st_mode & 07777, merged, error);
    }
  }
  if (!saved && created) ::unlink(target.c_str());  // still the empty file this save made
  ::close(fd);
  return saved;
}

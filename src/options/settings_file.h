// The settings file: the platform options a pilot wants kept between
// flights (the stick wiring, the window, the sound), as "name = value"
// lines. A line whose first non-blank character is "#" is a comment; blank
// lines are ignored. The file only holds text: which names mean something,
// and whether a value is good, is the command line's business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Setting {
  std::string name;
  std::string value;
  int line = 0;  // where it stands in its file, counted from 1; 0 when it comes from elsewhere
};

// Where the file lives: $XDG_CONFIG_HOME/rcsim/rcsim.conf, else
// $HOME/.config/rcsim/rcsim.conf. Empty when neither variable gives an
// absolute folder. The arguments are the variables' values, null when unset.
std::string DefaultSettingsPath(const char* xdgConfigHome, const char* home);

// The settings of text in file order. Fails with "PATH:LINE: problem" on the
// first line that is neither blank, a comment nor "name = value".
bool ParseSettings(std::string_view text, const std::string& path, std::vector<Setting>& settings, std::string& error);

// Reads and parses the file at path. A file that does not exist holds no
// settings and is not an error (exists is then false).
bool ReadSettingsFile(const std::string& path, std::vector<Setting>& settings, bool& exists, std::string& error);

// text with updates merged in: the first line naming an updated setting
// takes its new value and later lines of that name go, so the file says what
// the updates say; updates not yet in text are added at its end. Comments,
// blank lines, other settings and lines that are no setting at all stay as
// they were.
std::string MergeSettings(std::string_view text, const std::vector<Setting>& updates);

// Merges updates into the file at path (creating it, and its folder, when
// missing). A value that would not read back as it is (one holding a line
// end, or blanks at its ends) and a result over the reader's size bound are
// refused before anything is written. A link at path is followed: its
// target is what is replaced, and the link stays. The file is locked from
// the read to the rename, so that saves at the same time each land; the
// merged text goes into a draft of a name of its own beside the file, with
// the file's mode, synced and then renamed over it, so an interrupted save
// leaves the old file whole.
bool SaveSettingsFile(const std::string& path, const std::vector<Setting>& updates, std::string& error);

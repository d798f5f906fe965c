// Scratch folders for tests: fresh folders under the temporary directory,
// their names made unique by mkdtemp so that test programs and checkouts
// running side by side never share one, removed again afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/file_bytes.h"

// A folder of its own for the life of the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "rcsim-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of a file in the folder.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A scratch folder that is the current folder while the object lives, since
// the simulator reads its data files from there; the previous current
// folder comes back afterwards.
class CurrentScratchFolder {
 public:
  explicit CurrentScratchFolder(const std::string& prefix = "rcsim-test")
      : previous_(std::filesystem::current_path()), folder_(prefix) {
    std::filesystem::current_path(folder_.path());
  }
  ~CurrentScratchFolder() { std::filesystem::current_path(previous_); }

  // Writes the bytes exactly as given into the current folder.
  static void Write(const std::string& name, const std::string& bytes) { WriteFile(name, bytes); }

 private:
  std::filesystem::path previous_;
  ScratchFolder folder_;
};

// The fixture of tests that each run in a current scratch folder of their own.
class InScratchFolder : public testing::Test {
 private:
  CurrentScratchFolder folder_;
};

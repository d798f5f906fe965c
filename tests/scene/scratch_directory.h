// A fresh working directory per test, holding the model and flight-model
// files the test writes, so the loaders see bare file names as they do
// when the simulator runs in its data directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class ScratchDirectory {
 public:
  ScratchDirectory() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "rcsim_scene_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" +
                       std::to_string(getpid());
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests carry slashes in their names
    }
    path_ = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Writes the bytes exactly as given (line ends included).
  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// F12 in a window saves where the pilot started the program, never in the
// data folder the run changes into (which may be read-only).

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "run/open_run.h"
#include "support/scratch_folder.h"

namespace {

TEST(ScreenshotFolder, F12SavesInTheFolderTheProgramStartedIn) {
  CurrentScratchFolder start;
  std::filesystem::create_directory("world");
  auto run = std::make_unique<::Run>();
  run->commandLine.dataDir = "world";
  std::string error;
  if (!OpenRun(*run, Backend::kWindow, error)) GTEST_SKIP() << error;
  SetGraphicsMode(run->sim.platform);
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_F12;
  SDL_PushEvent(&event);
  testing::internal::CaptureStdout();
  PresentScreen(run->sim.platform);
  const std::string said = testing::internal::GetCapturedStdout();
  CloseRun(*run);

  EXPECT_TRUE(said.ends_with("/rcsim-0001.png\n")) << said;
  EXPECT_TRUE(std::filesystem::exists("../rcsim-0001.png")) << "the current folder is the data folder now";
  EXPECT_FALSE(std::filesystem::exists("rcsim-0001.png"));
}

}  // namespace

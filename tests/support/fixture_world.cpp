/*
 * Builds small throwaway worlds on disk and runs the simulator as a child process, capturing what
 * it prints. Each folder made is entered in one list, which a single exit handler walks to delete
 * them. WriteFixtureWorld returns the folder's path, but RunSimulator does not change folder, so
 * the caller has to pass the path on.
 */
#include "support/fixture_world.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/bitmap_bytes.h"
#include "support/file_bytes.h"

namespace {

// An 8-bit bitmap, 320 wide, with a full colour table: pixels at byte 1078.
void WriteBitmap(const std::string& path, int rows, uint8_t (*pixel)(int imageRow, int column)) {
  std::vector<uint8_t> pixels(static_cast<size_t>(320 * rows));
  for (int row = 0; row < rows; ++row) {
    for (int c = 0; c < 320; ++c) pixels[static_cast<size_t>(320 * row + c)] = pixel(row, c);
  }
  BitmapLayout layout;
  layout.coloursUsed = 256;
  WriteFile(path, BitmapBytes(pixels, layout));
}

// Held in a function so that the list is built at first use, whichever caller comes first.
std::vector<std::filesystem::path>& FoldersMade() {
  static std::vector<std::filesystem::path> folders;
  return folders;
}

void RemoveFoldersMade() {
  std::error_code ignored;
  // The error_code overload reports failure instead of throwing, so one stubborn folder does not
  // stop the rest from being removed.
  for (const std::filesystem::path& folder : FoldersMade()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The aircraft text below spells out colour 150, so kAircraftColour has to change along with it.
std::string WriteFixtureWorld(const std::string& name) {
  // The process id and a count keep runs side by side (two test programs,
  // two checkouts on one machine) out of each other's folders.
  static int made = 0;
  const std::string unique = name + "-" + std::to_string(getpid()) + "-" + std::to_string(++made);
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("rcsim-e2e-" + unique);
  // Process ids are reused, so a folder left by a killed run may bear this name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // FoldersMade() runs before atexit, so the list is constructed first and destroyed after the
  // handler has used it. The emptiness test registers the handler once.
  if (FoldersMade().empty()) std::atexit(RemoveFoldersMade);
  FoldersMade().push_back(dir);

  std::vector<uint8_t> palette(768);
  // The remainder keeps the bytes within 0 to 63; entry 10 is 70 % 64 = 6.
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * 7) % 64);
  std::ofstream(dir / "qorvan.pal", std::ios::binary).write(reinterpret_cast<const char*>(palette.data()), 768);

  WriteBitmap((dir / "sky.bmp").string(), 200,
              [](int row, int) { return static_cast<uint8_t>(kSkyRowColourBase + row % 50); });
  WriteBitmap((dir / "mount.bmp").string(), 69,
              [](int row, int) { return static_cast<uint8_t>(row == kMountainMarkRow ? kMountainMarkColour : 3); });

  // A 20 x 20 square facing the pilot, 200 units out along -z, wound
  // clockwise as seen from the eye.
  WriteText((dir / "TRAINER.POL").string(), "4\n-10,-10,0\n10,-10,0\n10,10,0\n-10,10,0\n1\n4,150\n0,3,2,1\n0,0,-200\n");
  WriteText((dir / "TRAINER.FM").string(), "Weight = 0.25\nFrameTime = 0.1\n");
  return dir.string();
}

RunResult RunSimulator(const std::string& arguments, const std::string& launcher) {
  // Standard error is merged in, so output holds both streams.
  std::string command = launcher + " " + std::string(RCSIM_BINARY) + " " + arguments + " 2>&1";
  RunResult result{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  // The output is read to its end before this wait, since a child blocked on a full pipe would
  // never exit.
  int status = pclose(pipe);
  // An exit with status 3 gives 3; an abnormal end gives -1, as does a failed popen.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

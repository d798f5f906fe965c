#include "raster/palette.h"

#include <cstdint>
#include <cstdio>

#include "platform/input_file.h"
#include "platform/platform.h"

namespace {

// Register 255 keeps the colour the mode set gave it.
constexpr int kRegistersSet = 255;

}  // namespace

void LoadPalette(const std::string& fileName, Platform& platform) {
  uint8_t table[kColourRegisterBytes] = {};
  std::FILE* file = OpenDataFileOrExit(fileName, "palette file");
  // A short file fills the table as far as it reaches; the rest stays black.
  std::fread(table, 1, sizeof table, file);
  const bool unreadable = std::ferror(file) != 0;  // a folder, a bad disk: not a short palette
  std::fclose(file);
  if (unreadable) FatalExit("Cannot read palette file " + fileName + "\n");
  SetColourRegisters(platform, 0, kRegistersSet, table);
}

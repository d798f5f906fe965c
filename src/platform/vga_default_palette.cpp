#include "platform/vga_default_palette.h"

#include <cstring>

namespace {

constexpr uint8_t kTextColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constexpr uint8_t kGreyRamp[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Each wheel walks the colour circle in 24 steps between a low and a high
// component value, through four intermediate levels: blue, magenta, red,
// yellow, green, cyan and back towards blue.
constexpr uint8_t kWheelLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},  // high intensity
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},  // low intensity
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},  // lowest intensity
};

void WriteHueWheel(const uint8_t* level, uint8_t* out) {
  // Level index of R, G, B at each of the six corners of the circle; between
  // corners one component moves by one level per step.
  constexpr int kCorners[7][3] = {{0, 0, 4}, {4, 0, 4}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 4, 4}, {0, 0, 4}};
  for (int step = 0; step < 24; ++step) {
    const int side = step / 4;
    const int along = step % 4;
    for (int c = 0; c < 3; ++c) {
      const int from = kCorners[side][c];
      const int to = kCorners[side + 1][c];
      const int index = from + (to - from) * along / 4;
      out[step * 3 + c] = level[index];
    }
  }
}

}  // namespace

void LoadVgaDefaultPalette(uint8_t* colourRegisters) {
  std::memset(colourRegisters, 0, 768);  // registers 248 to 255 stay black
  std::memcpy(colourRegisters, kTextColours, sizeof kTextColours);
  for (int i = 0; i < 16; ++i) {
    uint8_t* grey = colourRegisters + (16 + i) * 3;
    grey[0] = grey[1] = grey[2] = kGreyRamp[i];
  }
  for (int wheel = 0; wheel < 9; ++wheel) WriteHueWheel(kWheelLevels[wheel], colourRegisters + (32 + wheel * 24) * 3);
}

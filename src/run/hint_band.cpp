/*
 * Redraws the band below the picture from the hint lines in force, one glyph bit at a time.
 */
#include "run/hint_band.h"

#include "raster/font8x8.h"
#include "run/run.h"

namespace {

constexpr uint32_t kBandColour = 0xFF202020u;
constexpr uint32_t kTextColour = 0xFFFFFFFFu;
constexpr int kMarginX = 4;
constexpr int kFirstLineY = 2;
constexpr int kLinePitch = 9;

}  // namespace

void DrawHintBand(Run& run) {
  std::vector<uint32_t>& band = run.sim.platform.band;
  if (band.size() != static_cast<size_t>(kScreenWidth * kBandRows)) return;
  // The whole band is cleared each time, so no letters of an earlier, longer line stay behind.
  band.assign(band.size(), kBandColour);
  const std::vector<std::string> lines = HintLinesInForce(run);
  for (size_t line = 0; line < lines.size(); ++line) {
    const int top = kFirstLineY + static_cast<int>(line) * kLinePitch;
    for (size_t c = 0; c < lines[line].size(); ++c) {
      const uint8_t* rows = GlyphRows(lines[line][c]);
      const int left = kMarginX + static_cast<int>(c) * 8;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // Nothing is clipped: two lines of 39 characters reach x = 4 + 39 * 8 - 1 = 315 and row
          // 2 + 9 + 7 = 18, which the band must hold.
          if (rows[y] & (0x80 >> x)) band[static_cast<size_t>((top + y) * kScreenWidth + left + x)] = kTextColour;
        }
      }
    }
  }
}

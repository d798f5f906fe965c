#include "input/game_port.h"

#include "platform/platform.h"

namespace {

// The axis timers a read waits for: stick 1 always, stick 2's across axis
// from mode 2 on, its fore-and-aft axis (the throttle) in mode 3.
uint8_t AxisMask(int16_t mode) {
  switch (mode) {
    case 1: return 0x03;
    case 2: return 0x07;
    case 3: return 0x0F;
    default: return 0x00;
  }
}

int16_t Pressed(uint8_t status, int bit) { return (status & (1u << bit)) == 0 ? 1 : 0; }

}  // namespace

void ReadGamePort(Platform& platform, int16_t mode, GamePortReading& reading) {
  reading.Joy1X = reading.Joy1Y = reading.Joy2X = reading.Joy2Y = 0;
  const uint8_t mask = AxisMask(mode);
  GamePortWrite(platform, 0);  // fires the four one-shot timers

  // Each poll that still sees an axis's timer running adds one to its count.
  // Stick 1 is counted at every poll; stick 2 only where the mode waits for it.
  uint8_t status = 0;
  int polls = 0;
  do {
    status = GamePortRead(platform);
    if (status & 0x01) ++reading.Joy1X;
    if (status & 0x02) ++reading.Joy1Y;
    if (mode > 1 && (status & 0x04)) ++reading.Joy2X;
    if (mode > 2 && (status & 0x08)) ++reading.Joy2Y;
    ++polls;
  } while ((status & mask) != 0 && polls < kMaxGamePortPolls);

  // Buttons pull their bits low; only the last poll's state counts.
  reading.Joy1Button1 = Pressed(status, 4);
  reading.Joy1Button2 = Pressed(status, 5);
  reading.Joy2Button1 = Pressed(status, 6);
  reading.Joy2Button2 = Pressed(status, 7);
}

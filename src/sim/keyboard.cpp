/*
 * Turns typed keys into changes of the controls, the camera and the flight state. HandleKeys
 * empties the console queue and sends each command to one of two switches: a scan code that
 * follows the extended prefix goes to the cursor keys' switch, any other code to the letter keys'.
 * Quit, auto-level and reset are only flagged here, for other code to act on. RunResetBlock stands
 * apart from the keys: FlyFrame calls it when it finds a reset request pending.
 */
#include "sim/keyboard.h"

#include "platform/platform.h"

namespace {

// Channels wrap around in 16 bits: nothing bounds them but the e key's test.
int16_t Step(int16_t channel, int delta) { return static_cast<int16_t>(channel + delta); }

void CarryOutExtended(uint8_t scan, ControlInputs& c) {
  switch (scan) {
    case kScanUp: c.elevator = Step(c.elevator, 50); break;
    case kScanLeft: c.aileron = Step(c.aileron, -50); break;
    case kScanCentre: c.aileron = c.elevator = c.rudder = 0; break;  // throttle stays
    case kScanRight: c.aileron = Step(c.aileron, 50); break;
    case kScanDown: c.elevator = Step(c.elevator, -50); break;
    default: break;
  }
}

void CarryOut(uint8_t code, KeyTargets& t) {
  ControlInputs& c = t.controls;
  switch (code) {
    case kKeyEsc: t.quit = true; break;
    case kKeyPlus:
      // The test comes before the step, so from a multiple of 0.5 the zoom stops exactly at the
      // limit: -4.5 passes and becomes -5.0, which no longer passes.
      if (t.camera.Zoom > -5.0) t.camera.Zoom -= 0.5;
      break;
    case kKeyMinus:
      if (t.camera.Zoom < -1.0) t.camera.Zoom += 0.5;
      break;
    // 65535, not 65536: the eye moves a hair less than a whole unit.
    case kKeyEyeUp: t.camera.EyePoint[1] = FixedAdd(t.camera.EyePoint[1], 65535); break;
    case kKeyEyeDown: t.camera.EyePoint[1] = FixedSub(t.camera.EyePoint[1], 65535); break;
    case kKeyAutoLevel: t.flight.autoLevel = 1; break;
    case kKeyThrottleUp: c.throttle = Step(c.throttle, 5); break;
    case kKeyThrottleDown:
      // Keeps this key from taking the throttle below zero: 7 goes to 2, and 2 stays.
      if (c.throttle >= 5) c.throttle = Step(c.throttle, -5);
      break;
    case kKeyReset: t.flight.resetRequest = 1; break;
    case kKeyRudderRight: c.rudder = Step(c.rudder, 50); break;
    case kKeyRudderLeft: c.rudder = Step(c.rudder, -50); break;
    default: break;
  }
}

}  // namespace

void HandleKeys(Platform& platform, KeyTargets targets, std::vector<uint8_t>& codesRead) {
  while (KeyWaiting(platform)) {
    uint8_t code = ReadKey(platform);
    codesRead.push_back(code);
    if (code == kKeyExtended) {
      uint8_t scan = ReadKey(platform);  // the scan code follows at once
      codesRead.push_back(scan);
      CarryOutExtended(scan, targets.controls);
    } else {
      CarryOut(code, targets);
    }
  }
}

void RunResetBlock(ControlInputs& controls, FlightState& flight, Camera& camera) {
  controls = ControlInputs{};
  flight.positionX = flight.positionY = flight.positionZ = 0.0;
  // Has to come first, since both eye matrices are copied from this identity.
  MakeIdentity(camera.ViewMatrix);
  camera.EyeTranslation = camera.ViewMatrix;
  camera.EyeRotation = camera.ViewMatrix;
  flight.speed = 0.0;
}

#include "sim/sound_heard.h"

#include "flight/flight_model.h"

SoundFrame FrameHeard(const Simulation& sim) {
  const FlightState& flight = sim.flightState;
  SoundFrame frame;
  frame.throttle = sim.controls.throttle;
  frame.electric = FlightModelOf(sim.flightParameters).sound == EngineSoundKind::kElectricRotors;
  // speed is the frame's displacement times FrameTime; the sound wants the displacement.
  frame.airspeed = sim.flightParameters.FrameTime > 0.0 ? flight.speed / sim.flightParameters.FrameTime : 0.0;
  frame.aircraft[0] = flight.positionX;
  frame.aircraft[1] = flight.positionY;
  frame.aircraft[2] = flight.positionZ;
  for (int i = 0; i < 3; ++i) frame.eye[i] = sim.camera.EyePoint[i] / 65536.0;
  frame.onGround = flight.positionY == 0.0;
  frame.crashed = flight.resetRequest != 0;  // only a crash leaves the request set after the update
  frame.resetStep = sim.updateReset;
  return frame;
}

#include "sim/sound_heard.h"

#include "flight/flight_model.h"

namespace {

constexpr double kStickFull = 100.0;  // a stick channel at full deflection

double Stick(int16_t channel) { return channel / kStickFull; }

}  // namespace

SoundFrame FrameHeard(const Simulation& sim) {
  const FlightState& flight = sim.flightState;
  SoundFrame frame;
  frame.throttle = sim.controls.throttle;
  frame.roll = Stick(sim.controls.aileron);
  frame.pitch = Stick(sim.controls.elevator);
  frame.yaw = Stick(sim.controls.rudder);
  frame.electric = FlightModelOf(sim.flightParameters).sound == EngineSoundKind::kElectricRotors;
  // speed is the frame's displacement times FrameTime; the sound wants the displacement.
  frame.airspeed = sim.flightParameters.FrameTime > 0.0 ? flight.speed / sim.flightParameters.FrameTime : 0.0;
  frame.aircraft[0] = flight.positionX;
  frame.aircraft[1] = flight.positionY;
  frame.aircraft[2] = flight.positionZ;
  // The pose's columns are the aircraft's axes in the world: x its right wing, z its nose
  // (all zero before the first step, which the sound hears as no direction).
  const Matrix& pose = flight.aircraftPose;
  // The eye's rotation takes the world into the view: its first row is the view's right in the world.
  const Matrix& view = sim.camera.EyeRotation;
  for (int i = 0; i < 3; ++i) {
    frame.eye[i] = sim.camera.EyePoint[i] / 65536.0;
    frame.wing[i] = pose.at(i, 0) / 65536.0;
    frame.nose[i] = pose.at(i, 2) / 65536.0;
    frame.viewRight[i] = view.at(0, i) / 65536.0;
  }
  frame.onGround = flight.positionY == 0.0;
  frame.crashed = flight.resetRequest != 0;  // only a crash leaves the request set after the update
  frame.resetStep = sim.updateReset;
  return frame;
}

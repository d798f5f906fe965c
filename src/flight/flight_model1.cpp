// The direct-drive model: elevator and ailerons turn the aircraft at a
// fixed rate, the engine lifts along the aircraft's up axis like a
// helicopter's rotor, and every touch-down sets it level. Double precision.
#include <cstdint>

#include "flight/flight_model.h"
#include "flight/flight_step.h"
#include "scene/scene_object.h"

namespace {

constexpr double kAirDensity = 1.225;
constexpr double kAerodynamicScale = 0.001;
constexpr int kControlFactor = 3;

// Three times the channel, as a 16-bit product.
double DirectRate(int16_t channel, double frameTime) {
  return static_cast<int16_t>(kControlFactor * channel) * frameTime;
}

}  // namespace

void FlightModel1Update(SceneObject& aircraft, SceneContext& context) {
  if (ResetToStart(aircraft, context)) return;
  FlightState& state = *context.flightState;
  const FlightParameters& p = *context.flightParameters;
  const ControlInputs& controls = *context.controls;

  const double throttle = controls.throttle;
  const double q = state.speed * state.speed * kAirDensity / 2.0;
  const double cl = LiftCoefficient<double>(state.angleOfAttack);
  const double cd = DragCoefficient<double>(cl, state.positionY == 0.0);

  FlightForces forces;
  forces.drag = kAerodynamicScale * q * p.WingArea * cd;
  forces.lift = kAerodynamicScale * q * p.WingArea * cl;
  const double pitch = DirectRate(controls.elevator, p.FrameTime);
  const double roll = DirectRate(controls.aileron, p.FrameTime);
  forces.turn = Vertex{DoubleToFixed(pitch), FixedFromInt(controls.rudder), DoubleToFixed(roll)};
  forces.thrust = Vertex{0, DoubleToFixed(throttle), 0};

  TurnAndMove(aircraft, context, forces);

  if (state.positionY < 0.0) {
    SetRotation(aircraft.Placement, 0, 0, 0);
    PutOnGround(aircraft, state);
  }
}

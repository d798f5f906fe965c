// The hovering model: elevator and ailerons turn the aircraft at a
// fixed rate, the engine lifts along the aircraft's up axis like a
// helicopter's rotor, and every touch-down sets it level. Double precision.
#include <cstdint>

#include "flight/flight_model.h"
#include "flight/flight_step.h"

namespace {

constexpr double kAerodynamicScale = 0.001;
constexpr int kControlFactor = 3;

// Three times the channel, as a 16-bit product.
double DirectRate(int16_t channel, double frameTime) {
  return static_cast<int16_t>(kControlFactor * channel) * frameTime;
}

}  // namespace

FlightEvents HoveringStep(FlightModelIo& io) {
  if (ResetToStart(io)) return {};
  const FlightState& state = io.state;
  const FlightParameters& p = io.parameters;
  const ControlInputs& controls = io.controls;

  const double throttle = controls.throttle;
  const Airflow<double> air = AirflowOf<double>(state);
  const double q = air.pressure, cl = air.lift, cd = air.drag;

  FlightForces forces;
  forces.drag = kAerodynamicScale * q * p.WingArea * cd;
  forces.lift = kAerodynamicScale * q * p.WingArea * cl;
  const double pitch = DirectRate(controls.elevator, p.FrameTime);
  const double roll = DirectRate(controls.aileron, p.FrameTime);
  forces.turn = Vertex{DoubleToFixed(pitch), FixedFromInt(controls.rudder), DoubleToFixed(roll)};
  forces.thrust = Vertex{0, DoubleToFixed(throttle), 0};

  TurnAndMove(io, forces);

  if (state.positionY < 0.0) {
    SetRotation(io.placement, 0, 0, 0);
    PutOnGround(io);
  }
  return {};
}

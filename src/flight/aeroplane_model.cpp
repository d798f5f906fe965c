// The aeroplane model. Its working values are single precision: each
// is formed in double from its operands and rounded once when stored.
#include <cstdint>

#include "flight/flight_model.h"
#include "flight/flight_step.h"

namespace {

constexpr double kAngleOfAttackLimit = 10.0;
constexpr int kAutoLevelBand = 20;  // tenths of a degree of bank left alone
constexpr int kAutoLevelDivisor = 5;
constexpr int kCrashDescent = -10;  // whole units per frame

}  // namespace

FlightEvents AeroplaneStep(FlightModelIo& io) {
  if (ResetToStart(io)) return {};
  FlightState& state = io.state;
  const FlightParameters& p = io.parameters;
  const ControlInputs& controls = io.controls;

  const float throttle = controls.throttle;
  const Airflow<float> air = AirflowOf<float>(state);
  const float q = air.pressure, cl = air.lift, cd = air.drag;
  const float drag = static_cast<float>(q * p.WingArea * cd);
  const float lift = static_cast<float>(q * p.WingArea * cl);

  // The stabiliser pulls the angle of attack back toward 0, lift pushes it up.
  const float stabiliser = static_cast<float>(-(q * p.StabArea * state.angleOfAttack));
  state.angleOfAttack = (lift * 0.2 + stabiliser * 0.8) * p.FrameTime + state.angleOfAttack;
  if (state.angleOfAttack > kAngleOfAttackLimit) state.angleOfAttack = kAngleOfAttackLimit;
  if (state.angleOfAttack < -kAngleOfAttackLimit) state.angleOfAttack = -kAngleOfAttackLimit;

  const float elevatorTerm = static_cast<float>(q * p.ElevatorArea * controls.elevator * p.PitchRate);
  const float pitch = static_cast<float>((lift * 0.2 + elevatorTerm * 0.8) * p.FrameTime);
  float roll = static_cast<float>(q * p.AileronArea * controls.aileron * p.RollRate * p.FrameTime);

  // Auto-level rolls back a fifth of the bank each frame until it is
  // within the band, then lets go of the ailerons' override.
  if (state.autoLevel != 0 && (state.rollAngle > kAutoLevelBand || state.rollAngle < -kAutoLevelBand))
    roll = static_cast<float>(-state.rollAngle / kAutoLevelDivisor);
  else state.autoLevel = 0;

  FlightForces forces;
  forces.turn = Vertex{DoubleToFixed(pitch), FixedFromInt(controls.rudder), DoubleToFixed(roll)};
  forces.lift = lift;
  forces.drag = drag;
  forces.thrust = Vertex{0, 0, DoubleToFixed(throttle)};

  // The bank about the aircraft's own z axis, kept below a full turn.
  state.rollAngle = static_cast<Angle>((state.rollAngle + FixedIntPart(forces.turn.z)) % 3600);

  const Vertex displacement = TurnAndMove(io, forces);

  FlightEvents events;
  if (state.positionY < 0.0) {
    if (FixedIntPart(displacement.y) < kCrashDescent) {
      SetRotation(io.placement, 0, 0, 0);
      state.rollAngle = 0;
      state.resetRequest = 1;
      events.crashed = true;
    }
    PutOnGround(io);
  }
  return events;
}

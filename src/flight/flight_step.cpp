/*
 * Does the frame work that flight models share, on the placement and flight state behind
 * FlightModelIo. A step calls ResetToStart first and ends there if it returns true; otherwise its
 * forces go through TurnAndMove, and PutOnGround follows when the new height is negative.
 */
#include "flight/flight_step.h"

#include <cmath>

namespace {

constexpr Fixed kMassDivisor = 163840;  // 2.5

// Placement with its translation cleared: turns directions, moves nothing.
Matrix RotationOnly(const Matrix& placement) {
  Matrix rotation = placement;
  rotation[3] = rotation[7] = rotation[11] = 0;
  return rotation;
}

Vertex Rotated(const Matrix& rotation, const Vertex& v) {
  Vertex out;
  TransformVertex(rotation, v, out);
  return out;
}

}  // namespace

bool ResetToStart(FlightModelIo& io) {
  if (io.state.resetRequest == 0) return false;
  // Copies the whole view matrix, so the start position must be written afterwards to replace its
  // translation.
  io.placement = io.view;
  io.placement[3] = io.startPosition[0];
  io.placement[7] = io.startPosition[1];
  io.placement[11] = io.startPosition[2];
  io.state.resetRequest = 0;
  return true;
}

Vertex TurnAndMove(FlightModelIo& io, const FlightForces& forces) {
  FlightState& state = io.state;
  const FlightParameters& parameters = io.parameters;
  Matrix& placement = io.placement;
  // Taken before any turning, so the turn and the forces use the attitude the frame began with.
  const Matrix rotation = RotationOnly(placement);

  const Vertex turn = Rotated(rotation, forces.turn);
  io.stepAngles[0] = FixedIntPart(turn.x);
  io.stepAngles[1] = FixedIntPart(turn.y);
  io.stepAngles[2] = FixedIntPart(turn.z);

  const Vertex lift = Rotated(rotation, Vertex{0, DoubleToFixed(forces.lift), 0});
  // Not rotated; the defaults give 24.525 x 9.81 = 240.6, about 96 units down per frame after the
  // division.
  const Fixed weight = DoubleToFixed(-(parameters.Weight * parameters.Gravity));  // world down
  const Vertex thrust = Rotated(rotation, forces.thrust);
  const Vertex drag = Rotated(rotation, Vertex{0, 0, DoubleToFixed(-forces.drag)});

  Vertex v;
  v.x = FixedDiv(FixedAdd(FixedAdd(thrust.x, drag.x), lift.x), kMassDivisor);
  v.y = FixedDiv(FixedAdd(FixedAdd(FixedAdd(thrust.y, drag.y), lift.y), weight), kMassDivisor);
  v.z = FixedDiv(FixedAdd(FixedAdd(thrust.z, drag.z), lift.z), kMassDivisor);
  // Standing on the ground (as the last frame left it): not pushed into it.
  if (!(state.positionY > 0.0) && v.y < 0) v.y = 0;

  // Scales only the speed: the placement moves by the whole v, so 100 units at 0.3 give a speed
  // near 30.
  const Fixed frameTime = DoubleToFixed(parameters.FrameTime);
  const double dx = FixedToDouble(FixedMul(v.x, frameTime));
  const double dy = FixedToDouble(FixedMul(v.y, frameTime));
  const double dz = FixedToDouble(FixedMul(v.z, frameTime));
  state.speed = std::sqrt(dx * dx + dy * dy + dz * dz);

  placement[3] = FixedAdd(placement[3], v.x);
  placement[7] = FixedAdd(placement[7], v.y);
  placement[11] = FixedAdd(placement[11], v.z);
  RotateX(placement, io.stepAngles[0]);
  RotateY(placement, io.stepAngles[1]);
  RotateZ(placement, io.stepAngles[2]);

  state.aircraftPose = placement;
  state.positionX = FixedToDouble(placement[3]);
  state.positionY = FixedToDouble(placement[7]);
  state.positionZ = FixedToDouble(placement[11]);
  return v;
}

// Clears both heights, since the next TurnAndMove adds to placement[7] but tests positionY for
// standing.
void PutOnGround(FlightModelIo& io) {
  io.state.positionY = 0.0;
  io.placement[7] = 0;
}

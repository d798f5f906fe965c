// The pieces both flight models are built from: the reset to the start
// position, the drag coefficient, and the frame's turn and move, which
// carries the angular increments and the forces from the aircraft's axes
// into the world, moves the aircraft by the force sum / 2.5 and publishes
// the new state. Internal to the flight library.
#pragma once

#include "flight/flight_model.h"

// When resetRequest is set: the aircraft restarts at its start position with
// the rotation of this frame's view, and nothing else happens in the frame.
// Returns whether it did so.
bool ResetToStart(FlightModelIo& io);

// The dynamic pressure and the lift and drag coefficients of the frame, in
// the model's own precision: each rounded to Real when stored.
template <typename Real>
struct Airflow {
  Real pressure, lift, drag;
};

// Lift coefficient from the angle of attack, in the model's own precision.
template <typename Real>
Real LiftCoefficient(double angleOfAttack) {
  return static_cast<Real>(angleOfAttack * 0.1 + 0.4);
}

// Drag coefficient: base drag, a stall term on either side of the lift
// curve, the profile addend and, standing on the ground, the wheels.
// Each step is rounded to Real when stored.
template <typename Real>
Real DragCoefficient(Real liftCoefficient, bool onGround) {
  Real cd = static_cast<Real>(0.02);
  if (liftCoefficient < -0.3) cd = static_cast<Real>(cd + (-liftCoefficient - 0.4) * 0.2);
  if (liftCoefficient > 1.0) cd = static_cast<Real>(cd + (liftCoefficient - 1.0) * 0.5);
  cd = static_cast<Real>(cd + 0.2);
  if (onGround) cd = static_cast<Real>(cd + 0.2);
  return cd;
}

constexpr double kAirDensity = 1.225;

template <typename Real>
Airflow<Real> AirflowOf(const FlightState& state) {
  Airflow<Real> air;
  air.pressure = static_cast<Real>(state.speed * state.speed * kAirDensity / 2.0);
  air.lift = LiftCoefficient<Real>(state.angleOfAttack);
  air.drag = DragCoefficient<Real>(air.lift, state.positionY == 0.0);
  return air;
}

// The frame's inputs in the aircraft's own axes.
struct FlightForces {
  Vertex turn;      // pitch, yaw, roll increments, Fixed tenths of a degree
  double lift = 0;  // along +y
  double drag = 0;  // along -z
  Vertex thrust;    // Fixed, the direction the model's engine pulls
};

// Turns the aircraft by the increments (carried into world axes, their
// integer parts the StepAngles), moves it by (thrust + drag + lift +
// weight) / 2.5 without pushing it into the ground it stood on, sets speed,
// aircraftPose and the position values. Returns the frame's displacement;
// the ground correction is the caller's.
Vertex TurnAndMove(FlightModelIo& io, const FlightForces& forces);

// Sets an aircraft that ended the frame below the ground onto it.
void PutOnGround(FlightModelIo& io);

// The records the flight models share with the rest of the simulator:
// the control channels, the eleven flight-model parameters and the
// published flight state. Plain data, depending on nothing but geometry.
#pragma once

#include <cstdint>

#include "geometry/matrix.h"

// The four control channels, written by keys and sticks, read by the flight models.
struct ControlInputs {
  int16_t aileron = 0;
  int16_t elevator = 0;
  int16_t rudder = 0;
  int16_t throttle = 0;
};

// The flight-model file's values, in their stored order, with the built-in defaults.
struct FlightParameters {
  double Gravity = 9.81;
  double WingArea = 30.0;
  double StabArea = 3.0;
  double ElevatorArea = 2.0;
  double AileronArea = 2.0;
  double Weight = 24.525;
  double PitchRate = 2.0;
  double RollRate = 4.0;
  double YawRate = 2.0;
  double FrameTime = 0.3;
  double Model = 0.0;
};

struct FlightState {
  double speed = 0.0;
  double angleOfAttack = 0.0;
  int16_t autoLevel = 0;
  int16_t resetRequest = 0;
  Angle rollAngle = 0;
  double positionX = 0.0;
  double positionY = 0.0;
  double positionZ = 0.0;
  Matrix aircraftPose{};  // all zero until the first flight step
};

// A single aircraft with everything a flight step reads and writes, and
// the handful of fixed-point rules the tests work their expectations out
// with, spelled out on plain 64-bit integers.
#pragma once

#include <cmath>
#include <cstdint>

#include "flight/flight_model.h"
#include "geometry/matrix.h"

struct Flight {
  struct Aircraft {
    Matrix Placement{};
    Fixed StartPosition[3] = {};
    Angle StepAngles[3] = {};
  } aircraft;
  Matrix view;
  FlightState state;
  FlightParameters parameters;
  ControlInputs controls;

  Flight() {
    MakeIdentity(view);
    MakeIdentity(aircraft.Placement);
  }

  FlightEvents Step(FlightModelStep model) {
    FlightModelIo io{
        aircraft.Placement, aircraft.StartPosition, aircraft.StepAngles, view, state, parameters, controls};
    return model(io);
  }

  // Level, at the given height, as a previous frame would have left it.
  void PlaceAt(double height) {
    aircraft.Placement[7] = static_cast<Fixed>(height * 65536.0);
    state.positionY = height;
  }
};

namespace reference {

// x * 65536 + 0.5 truncated, for the small values of these tests.
inline int64_t ToFixed(double x) { return static_cast<int64_t>(std::trunc(x * 65536.0 + 0.5)); }
// The frame's force over the mass 2.5, truncated toward zero.
inline int64_t OverMass(int64_t force) { return force * 65536 / 163840; }
inline int64_t Mul(int64_t a, int64_t b) { return (a * b + 32768) >> 16; }
inline double Units(int64_t f) { return static_cast<double>(f) / 65536.0; }

}  // namespace reference

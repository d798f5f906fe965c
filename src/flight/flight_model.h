// The flight models. Each frame the aircraft's model turns and moves it
// from the controls; model 0 is the aerodynamic one, any other Model value
// of the flight-model file gives the direct-drive one with thrust along
// the aircraft's own up axis.
#pragma once

#include "flight/flight_records.h"
#include "geometry/matrix.h"

// What a flight model reads and writes in one frame.
struct FlightModelIo {
  Matrix& placement;                // the aircraft's: turned and moved
  const Fixed (&startPosition)[3];  // where a reset puts it
  Angle (&stepAngles)[3];           // the frame's turn in world axes, whole tenths of a degree
  const Matrix& view;               // world-to-eye; a reset takes its rotation
  FlightState& state;
  const FlightParameters& parameters;
  const ControlInputs& controls;
};

// What a frame's step leaves to the shell, to be done once every object
// has been updated.
struct FlightEvents {
  bool crashed = false;  // a hard landing: the next frame is drawn through the crash view
};

using FlightModelStep = FlightEvents (*)(FlightModelIo& io);

FlightEvents FlightModel0Step(FlightModelIo& io);
FlightEvents FlightModel1Step(FlightModelIo& io);

// The step the parameters' Model value chooses.
FlightModelStep ChooseFlightModel(const FlightParameters& parameters);

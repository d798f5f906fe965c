// The flight models. Each frame the aircraft's model turns and moves it
// from the controls. Two models, each with one name everywhere: the
// aeroplane model (Model 0 in the flight-model file: lift from the wings)
// and the hovering model (any other Model value: thrust along the
// aircraft's own up axis). The table of flight_model_choice.cpp chooses
// one and says which engine sound it makes.
#pragma once

#include <span>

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

FlightEvents AeroplaneStep(FlightModelIo& io);
FlightEvents HoveringStep(FlightModelIo& io);

// What the engine sounds like, chosen with the flight model.
enum class EngineSoundKind {
  kGlowEngine,      // a propeller on a glow engine
  kElectricRotors,  // four electric rotors
};

// A row of the table of flight models.
struct FlightModelEntry {
  const char* name;  // "aeroplane", "hovering": the name in tests and documents
  double model;      // the Model value of the flight-model file that chooses it
  FlightModelStep step;
  EngineSoundKind sound;
};

// Every flight model, in the order of their Model values.
std::span<const FlightModelEntry> FlightModels();

// The row the parameters' Model value chooses: the row of that value, and
// the hovering model for any value not in the table.
const FlightModelEntry& FlightModelOf(const FlightParameters& parameters);

// The step of that row.
FlightModelStep ChooseFlightModel(const FlightParameters& parameters);

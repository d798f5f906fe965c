/*
 * Turns the flight-model file's Model value into a step function and an engine sound by searching
 * one constant table from the top.
 */
#include "flight/flight_model.h"

namespace {

constexpr FlightModelEntry kFlightModels[] = {
    {"aeroplane", 0.0, AeroplaneStep, EngineSoundKind::kGlowEngine},
    {"hovering", 1.0, HoveringStep, EngineSoundKind::kElectricRotors},
};

constexpr const FlightModelEntry& kOtherModels = kFlightModels[1];  // any value not in the table

}  // namespace

std::span<const FlightModelEntry> FlightModels() { return kFlightModels; }

const FlightModelEntry& FlightModelOf(const FlightParameters& parameters) {
  for (const FlightModelEntry& entry : kFlightModels) {
    // The doubles must be exactly equal: 0.5 matches neither row and ends up hovering.
    if (parameters.Model == entry.model) return entry;
  }
  return kOtherModels;
}

FlightModelStep ChooseFlightModel(const FlightParameters& parameters) { return FlightModelOf(parameters).step; }

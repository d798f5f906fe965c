#include "flight/flight_model.h"

namespace {

struct FlightModelEntry {
  double model;  // the Model value of the flight-model file
  FlightModelStep step;
};

constexpr FlightModelEntry kFlightModels[] = {
    {0.0, FlightModel0Step},
    {1.0, FlightModel1Step},
};

constexpr FlightModelStep kOtherModels = FlightModel1Step;  // any value not in the table

}  // namespace

FlightModelStep ChooseFlightModel(const FlightParameters& parameters) {
  for (const FlightModelEntry& entry : kFlightModels) {
    if (parameters.Model == entry.model) return entry.step;
  }
  return kOtherModels;
}

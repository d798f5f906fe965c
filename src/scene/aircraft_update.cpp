/*
 * Runs the context's flight model on the aircraft's fields and the shared flight records.
 */
#include "scene/aircraft_update.h"

void AircraftUpdate(SceneObject& aircraft, SceneContext& context) {
  FlightModelIo io{aircraft.Placement,   aircraft.StartPosition,    aircraft.StepAngles, *context.viewMatrix,
                   *context.flightState, *context.flightParameters, *context.controls};
  const FlightEvents events = context.flightModel(io);
  // Or-ed, so a later step cannot clear an earlier crash.
  context.flightEvents.crashed = context.flightEvents.crashed || events.crashed;
}

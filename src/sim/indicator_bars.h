// The four thin bars in the black margins: height and ground distance on
// the left, speed and throttle on the right.
#pragma once

#include <cstdint>

#include "flight/flight_records.h"

// Bar height: the value cut to 16 bits, at most 199; zero or less draws nothing.
int16_t BarHeight(double value);

// Drawn by FlyFrame into the freshly cleared image buffer, so they show in the next frame.
void DrawIndicatorBars(uint8_t* renderTarget, const FlightState& flight, double groundDistance,
                       const ControlInputs& controls);

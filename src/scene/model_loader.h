// The three loaders of polygon model files (".POL"). Each builds a
// SceneObject, fills its slots and links it into the object list. A file
// that cannot be opened or breaks the format ends the program with one line
// naming the file (and the line), status 1.
#pragma once

#include <string>
#include <vector>

#include "flight/flight_records.h"
#include "scene/object_list.h"

// Reads the flight-model file first (into parameters), then the model. The
// aircraft's Update slot steps the flight model of the scene's context.
SceneObject& LoadAircraft(ObjectList& list, const std::string& fileName, FlightParameters& parameters);
SceneObject& LoadShadow(ObjectList& list, const std::string& fileName);
SceneObject& LoadStaticObject(ObjectList& list, const std::string& fileName);

// Every scenery file in the given order. More files than the 16-bit object
// count can hold beside the objects already listed are refused before any
// of them is loaded.
void LoadStaticObjects(ObjectList& list, const std::vector<std::string>& fileNames);

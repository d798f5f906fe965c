// Fixed, seeded sets of screen polygons for timing the filler: the same
// polygons on every run and every machine, so that runs compare.
#pragma once

#include <string>
#include <vector>

#include "raster/polygon.h"
#include "scene/scene_object.h"

using Polygon = std::vector<ScreenPoint>;

struct PolygonSet {
  std::string name;
  std::vector<Polygon> polygons;
};

// Triangles of 3 to 20 pixels across, anywhere in the clip window.
PolygonSet SmallTriangles();

// Convex polygons of 3 to 8 corners, about 50 pixels across.
PolygonSet MediumPolygons();

// Quads that nearly fill the clip window; some reach past its edges.
PolygonSet WindowQuads();

// The front faces of the bundled trainer, seen from many places around the
// pilot at many attitudes, as the face drawing hands them to the filler.
// dataDir must hold TRAINER.POL and TRAINER.FM.
PolygonSet AircraftFaces(const std::string& dataDir);

// The faces of a transformed object that turn their front to the eye, in
// drawing order, as screen polygons (none when the object is hidden).
std::vector<Polygon> FrontFaces(const SceneObject& object);

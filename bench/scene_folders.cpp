/*
 * Builds world folders on disk whose drawing load is set by a count, of objects or of faces. Both
 * makers first empty and refill a folder through FreshFolder, then write the text from TowerModel
 * into it as model files; a refill after that would delete the models. The layout depends on the
 * count asked for alone, so a repeated call gives the same towers.
 */
#include "scene_folders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <vector>

#include "geometry/fixed.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTowerSides = 8;  // the caps then have as many corners as a face may

struct Point3 {
  int x, y, z;
};

// An upright 8-sided tower standing on y = base, bands high, every face
// wound clockwise as seen from outside.
std::string TowerModel(int radius, int base, int height, int bands, Point3 position, int firstColour) {
  // Corners are numbered ring by ring from the bottom, corner side of a ring being ring * 8 +
  // side; the faces below rely on this order.
  std::vector<Point3> vertices;
  for (int ring = 0; ring <= bands; ++ring) {
    for (int side = 0; side < kTowerSides; ++side) {
      const double angle = 2.0 * std::numbers::pi * side / kTowerSides;
      vertices.push_back({TruncToInt32(std::round(radius * std::cos(angle))), base + height * ring / bands,
                          TruncToInt32(std::round(radius * std::sin(angle)))});
    }
  }
  std::vector<std::vector<int>> faces;
  for (int ring = 0; ring < bands; ++ring) {
    for (int side = 0; side < kTowerSides; ++side) {
      // The modulo closes the ring: side 7 of ring 0 joins corners 7, 0, 8 and 15.
      const int a = ring * kTowerSides + side, b = ring * kTowerSides + (side + 1) % kTowerSides;
      faces.push_back({a, b, b + kTowerSides, a + kTowerSides});
    }
  }
  std::vector<int> bottom, top;
  for (int side = 0; side < kTowerSides; ++side) {
    bottom.push_back(side);
    top.push_back(bands * kTowerSides + side);
  }
  faces.push_back(bottom);
  faces.push_back(top);

  // Clockwise from outside is counter-clockwise from inside: the right-hand
  // normal of the corner order points into the tower.
  const double centreY = base + height / 2.0;
  // A positive dot product of the normal with the direction from the tower's centre to the face's
  // centre means the normal points out, so the corners are reversed. With radius 30, base 0 and
  // height 80 both caps get ny = -360: the bottom, 40 below the centre, gives +14400 and is
  // flipped; the top gives -14400 and stays.
  for (std::vector<int>& face : faces) {
    const Point3 &p0 = vertices[face[0]], &p1 = vertices[face[1]], &p2 = vertices[face[2]];
    const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = p1.z - p0.z;
    const double vx = p2.x - p0.x, vy = p2.y - p0.y, vz = p2.z - p0.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    double cx = 0, cy = 0, cz = 0;
    for (int v : face) cx += vertices[v].x, cy += vertices[v].y, cz += vertices[v].z;
    const auto corners = static_cast<double>(face.size());
    cx /= corners, cy /= corners, cz /= corners;
    if (nx * cx + ny * (cy - centreY) + nz * cz > 0) std::reverse(face.begin(), face.end());
  }

  std::ostringstream text;
  text << vertices.size() << "\n";
  for (const Point3& v : vertices) text << v.x << "," << v.y << "," << v.z << "\n";
  text << faces.size() << "\n";
  for (size_t f = 0; f < faces.size(); ++f) {
    text << faces[f].size() << "," << firstColour + f % 6 << "\n";
    for (size_t k = 0; k < faces[f].size(); ++k) text << (k ? "," : "") << faces[f][k];
    text << "\n";
  }
  text << position.x << "," << position.y << "," << position.z << "\n";
  return text.str();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A fresh folder with the bundled palette, pictures and flight-model file.
fs::path FreshFolder(const std::string& bundledWorld, const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("rcsim-bench-" + name);
  // copy_file throws when its target exists, so an earlier run's files must go first.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* file : {"qorvan.pal", "sky.bmp", "mount.bmp", "TRAINER.FM"}) {
    fs::copy_file(fs::path(bundledWorld) / file, folder / file);
  }
  return folder;
}

}  // namespace

std::string MakeObjectsScene(const std::string& bundledWorld, int objects) {
  const fs::path folder = FreshFolder(bundledWorld, "objects-" + std::to_string(objects));
  fs::copy_file(fs::path(bundledWorld) / "TRAINER.POL", folder / "TRAINER.POL");
  std::mt19937 engine(static_cast<uint32_t>(objects));
  for (int i = 0; i < objects; ++i) {
    // z runs from -700 to -2999, beyond the pinned trainer at -600. The sideways reach grows with
    // distance: at z = -700 it is 245, so x lies in -245 to 245.
    const int z = -700 - static_cast<int>(engine() % 2300);
    const int reach = -z * 35 / 100;  // well inside the sides of the view
    const int x = static_cast<int>(engine() % static_cast<uint32_t>(2 * reach + 1)) - reach;
    char name[24];
    std::snprintf(name, sizeof name, "STAT%04d.POL", i);
    Write(folder / name, TowerModel(30, 0, 80, 1, {x, 0, z}, 160 + 6 * (i % 5)));
  }
  return folder.string();
}

std::string MakeFacesScene(const std::string& bundledWorld, int& faces) {
  // The caps take 2 faces and each band 8, rounded down but with one band at least: 100 asked for
  // gives 12 bands and 98 faces, 5 gives 10.
  const int bands = std::max(1, (faces - 2) / kTowerSides);
  faces = bands * kTowerSides + 2;
  const fs::path folder = FreshFolder(bundledWorld, "faces-" + std::to_string(faces));
  Write(folder / "TRAINER.POL", TowerModel(60, -80, 160, bands, {kPinnedX, kPinnedY, kPinnedZ}, 16));
  return folder.string();
}

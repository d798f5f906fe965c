// The bundled world as the simulator loads it: every model file goes
// through the loaders (the faces themselves are judged by the model checker,
// tools/check_model.py, in a test of its own); the pictures and the palette
// have the layout the backdrop and the palette loader rely on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "flight/flight_model.h"
#include "scene/model_loader.h"
#include "scene/shadow.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(RCSIM_SOURCE_DIR) / "data";

// The loaders take bare names from the current directory, as the simulator does.
class InDataDirectory : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(kData);
  }
  void TearDown() override { fs::current_path(previous_); }
  fs::path previous_;
};

// The worlds bundled: the field, and each site.
const fs::path kWorlds[] = {kData, kData / "sites" / "clearing"};

std::vector<std::string> ModelFiles(const std::string& prefix, const fs::path& folder = kData) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".POL") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectModelShape(const SceneObject& object, const std::string& name) {
  ASSERT_GT(object.VertexCount, 0) << name;
  ASSERT_GT(object.FaceCount, 0) << name;
  for (const Face& face : object.Faces) {
    EXPECT_GE(face.VertCount, 3) << name;
    EXPECT_LE(face.VertCount, kMaxFaceCorners) << name;
    for (int k = 0; k < face.VertCount; ++k) {
      EXPECT_GE(face.VertNums[k], 0) << name;
      EXPECT_LT(face.VertNums[k], object.VertexCount) << name;
    }
  }
}

TEST_F(InDataDirectory, ScenerySitsOnTheGroundAwayFromThePilot) {
  for (const fs::path& world : kWorlds) {
    fs::current_path(world);
    const std::vector<std::string> names = ModelFiles("STAT", world);
    ASSERT_GE(names.size(), 20u) << world;
    ObjectList list;
    InitObjectList(list);
    for (const std::string& name : names) {
      SCOPED_TRACE(world / name);
      SceneObject& object = LoadStaticObject(list, name);
      ExpectModelShape(object, name);
      for (const Vertex& v : object.Vertices) EXPECT_GE(v.y + object.Placement.m[7], 0) << "below the ground";
      // The near and side tests hide an object outright: scenery keeps its distance from the pilot.
      const double x = object.Placement.m[3] / 65536.0, z = object.Placement.m[11] / 65536.0;
      EXPECT_GE(std::hypot(x, z), 300.0) << "too near the pilot";
    }
  }
}

struct AircraftCase {
  const char* file;
  std::string flightModel;  // the name of the flight model its file chooses
};
void PrintTo(const AircraftCase& c, std::ostream* os) { *os << c.file; }

class BundledAircraft : public InDataDirectory, public testing::WithParamInterface<AircraftCase> {};

TEST_P(BundledAircraft, FliesItsOwnModelFromTheGround) {
  const AircraftCase& c = GetParam();
  ObjectList list;
  InitObjectList(list);
  FlightParameters parameters;
  SceneObject& aircraft = LoadAircraft(list, c.file, parameters);
  ExpectModelShape(aircraft, c.file);
  EXPECT_EQ(FlightModelOf(parameters).name, c.flightModel);
  EXPECT_DOUBLE_EQ(parameters.FrameTime, 0.1) << "the flight-model file was not read";
  for (const Vertex& v : aircraft.Vertices) EXPECT_GE(v.y, 0) << "the wheels or skids stand on the origin";
  // Started in front of the pilot, far enough out for the near and side tests.
  const double x = aircraft.StartPosition[0] / 65536.0, z = aircraft.StartPosition[2] / 65536.0;
  EXPECT_EQ(aircraft.StartPosition[1], 0);
  EXPECT_GT(std::hypot(x, z), 300.0);
  EXPECT_LT(std::hypot(x, z), 800.0);

  SceneObject& shadow = LoadShadow(list, c.file);
  ExpectModelShape(shadow, c.file);
  EXPECT_EQ(shadow.Update, &ShadowUpdate);
}

INSTANTIATE_TEST_SUITE_P(Models, BundledAircraft,
                         testing::Values(AircraftCase{"TRAINER.POL", "aeroplane"},
                                         AircraftCase{"HOVER.POL", "hovering"}, AircraftCase{"GLIDER.POL", "aeroplane"},
                                         AircraftCase{"AEROBAT.POL", "aeroplane"}),
                         [](const testing::TestParamInfo<AircraftCase>& test) {
                           return std::string(test.param.file).substr(0, std::string(test.param.file).find('.'));
                         });

// Palette triples are 6-bit; the ground, its shadow and the screen furniture differ from their backgrounds.
TEST(BundledPalette, HoldsSixBitColoursThatReadOnTheirBackgrounds) {
  const std::vector<uint8_t> pal = ReadBytes(kData / "qorvan.pal");
  ASSERT_EQ(pal.size(), 768u);
  for (uint8_t c : pal) EXPECT_LE(c, 63);
  auto brightness = [&](int i) { return pal[3 * i] + pal[3 * i + 1] + pal[3 * i + 2]; };
  EXPECT_EQ(brightness(0), 0);
  for (int i : {1, 2, 3, 4, 6}) EXPECT_GE(brightness(i), 90) << "index " << i << " on the black margin";
  EXPECT_GT(pal[3 * 80 + 1], pal[3 * 80]) << "the ground is green";
  EXPECT_LT(brightness(154), brightness(80)) << "the shadow is darker than the grass";
  EXPECT_GT(pal[3 * 154 + 1], pal[3 * 154 + 2]) << "and still green";
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // image row k (from the bottom) at k * width
  uint8_t At(int row, int column) const { return pixels[static_cast<size_t>(row) * width + column]; }
};

Picture ReadPicture(const std::string& name) {
  const std::vector<uint8_t> file = ReadBytes(kData / name);
  Picture picture;
  if (file.size() < 1078) return picture;
  auto word = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24; };
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(word(10), 1078) << "pixel data after the full colour table";
  EXPECT_EQ(file[28], 8) << "8 bits a pixel";
  EXPECT_EQ(word(30), 0) << "uncompressed";
  picture.width = word(18);
  picture.height = word(22);
  picture.pixels.assign(file.begin() + 1078, file.end());
  EXPECT_EQ(picture.pixels.size(), static_cast<size_t>(picture.width) * picture.height);
  return picture;
}

// The sky repeats every 198 rows, and each drawn row runs on from column 319
// into the next image row: both joins must be smooth.
TEST(BundledPictures, SkyTilesUpwardAndRunsOnAcrossTheSeam) {
  for (const char* name : {"sky.bmp", "sites/clearing/sky.bmp"}) {
    SCOPED_TRACE(name);
    const Picture sky = ReadPicture(name);
    ASSERT_EQ(sky.width, 320);
    ASSERT_EQ(sky.height, 200);
    for (int c = 0; c < 320; ++c) {
      EXPECT_EQ(sky.At(198, c), sky.At(0, c));
      EXPECT_EQ(sky.At(199, c), sky.At(1, c));
    }
    int rough = 0;
    for (int r = 0; r < 198; ++r) rough += std::abs(sky.At(r, 319) - sky.At(r + 1, 0)) > 1;
    EXPECT_LE(rough, 4) << "rows that jump where a drawn row runs on into the next";
  }
}

TEST(BundledPictures, MountainBandCoversTheHorizonAndIsClearAboveIt) {
  for (const char* name : {"mount.bmp", "sites/clearing/mount.bmp"}) {
    SCOPED_TRACE(name);
    const Picture mount = ReadPicture(name);
    ASSERT_EQ(mount.width, 320);
    ASSERT_GE(mount.height, 68);
    constexpr uint8_t kTransparent = 3;
    for (int c = 0; c < 320; ++c) {
      EXPECT_NE(mount.At(15, c), kTransparent) << "the horizon row, column " << c;
      EXPECT_EQ(mount.At(50, c), kTransparent) << "the top row shows sky, column " << c;
      EXPECT_EQ(mount.At(1, c), kTransparent) << "the bottom row shows ground, column " << c;
    }
  }
}

// The demo is flown open loop by the real program: it must still take off,
// fly its circuit over the pilot's head and land on the strip, never crashing.
TEST(BundledDemo, TakesOffPassesOverheadAndLandsOnTheStrip) {
  const ScratchFolder scratch("rcsim-demo");
  const fs::path telemetry = scratch / "demo.csv";
  const std::string command = std::string(RCSIM_BINARY) + " --headless --fps 0 --data " + kData.string() +
                              " --replay " + (kData / "demo.rpl").string() + " --telemetry " + telemetry.string() +
                              " -0 > /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the simulator always ends with status 1";

  std::ifstream in(telemetry);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  std::vector<std::string> columns;
  for (std::stringstream header(line); std::getline(header, line, ',');) columns.push_back(line);
  auto column = [&](const char* name) { return std::find(columns.begin(), columns.end(), name) - columns.begin(); };
  const size_t reset = column("resetRequest"), x = column("positionX"), y = column("positionY"),
               z = column("positionZ"), speed = column("speed");
  ASSERT_LT(speed, columns.size());
  int frames = 0, resets = 0;
  double highest = 0, nearest_overhead = 1e9;
  std::vector<double> last;
  while (std::getline(in, line)) {
    std::vector<double> row;
    for (std::stringstream cells(line); std::getline(cells, line, ',');) row.push_back(std::atof(line.c_str()));
    ASSERT_GT(row.size(), speed);
    ++frames;
    resets += row[reset] != 0;
    highest = std::max(highest, row[y]);
    if (row[y] > 300) nearest_overhead = std::min(nearest_overhead, std::hypot(row[x], row[z]));
    last = row;
  }
  fs::remove(telemetry);
  EXPECT_GT(frames, 600);
  EXPECT_EQ(resets, 0) << "crashed or reset";
  EXPECT_GT(highest, 400);
  EXPECT_LT(nearest_overhead, 150) << "no pass over the pilot";
  EXPECT_EQ(last[y], 0) << "still in the air";
  EXPECT_EQ(last[speed], 0) << "still rolling";
  EXPECT_LT(std::fabs(last[x] - 500), 70) << "beside the strip";
  EXPECT_LT(std::fabs(last[z]), 1400) << "beyond the end of the strip";
}

}  // namespace

// Broken model files end the program at load with one line naming the file,
// the line and the problem; the out-of-memory cases keep their own lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>

#include "scene/model_loader.h"
#include "support/fatal_line.h"
#include "support/scratch_folder.h"

namespace {

enum class Kind { Aircraft, Shadow, Static };

struct Refusal {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest demands of parameter names.
  const char* name;
  Kind kind;
  // Left without a value when the load should fail on opening the file, before any line is read;
  // then the message carries no line number.
  std::optional<std::string> file;  // contents of B.POL, if there is one
  const char* message;
};

// A good file to break: 3 vertices, one triangle, position, scale.
//   1 "3"  2-4 vertices  5 "1"  6 "3,12"  7 "0,1,2"  8 position  9 scale
const Refusal kRefusals[] = {
    {"MissingFile", Kind::Static, std::nullopt, "Cannot open file B.POL\n"},
    {"AircraftWithoutVertices", Kind::Aircraft, "0\n1\n3,12\n0,1,2\n0,0,0\n", "Couldn't get memory for vertices.\n"},
    {"ShadowWithoutVertices", Kind::Shadow, "0\n1\n3,12\n0,1,2\n0,0,0\n", "Couldn't get memory\n"},
    {"StaticWithoutVertices", Kind::Static, "0\n1\n3,12\n0,1,2\n0,0,0\n", "Couldn't get memory\n"},
    {"AircraftWithoutFaces", Kind::Aircraft, "1\n0,0,0\n0\n0,0,0\n", "Couldn't get memory for faces.\n"},
    {"StaticWithoutFaces", Kind::Static, "1\n0,0,0\n0\n0,0,0\n", "Couldn't get memory\n"},
    {"AircraftFaceWithoutCorners", Kind::Aircraft, "1\n0,0,0\n1\n0,12\n\n0,0,0\n",
     "Couldn't get memory for VertNums.\n"},
    {"ShadowFaceWithoutCorners", Kind::Shadow, "1\n0,0,0\n1\n0,12\n\n0,0,0\n", "B.POL:4: face of no corners\n"},
    {"StaticFaceWithoutCorners", Kind::Static, "1\n0,0,0\n1\n0,12\n\n0,0,0\n", "B.POL:4: face of no corners\n"},
    {"EmptyFile", Kind::Aircraft, "", "B.POL:1: file ends before the vertex count\n"},
    {"CountNotANumber", Kind::Static, "three\n", "B.POL:1: expected a number for the vertex count\n"},
    {"NegativeVertexCount", Kind::Static, "-3\n", "B.POL:1: vertex count -3 is negative\n"},
    {"VertexCountBeyond16Bits", Kind::Static, "40000\n", "B.POL:1: number 40000 outside -32768 to 32767\n"},
    {"FileEndsInTheVertices", Kind::Static, "3\n0,0,0\n1,0,0\n", "B.POL:4: file ends before the vertex line\n"},
    {"VertexWithoutZ", Kind::Static, "3\n0,0,0\n1,0\n0,1,0\n", "B.POL:3: expected x,y,z for the vertex line\n"},
    {"BlankBeforeComma", Kind::Static, "3\n0,0,0\n1 ,0,0\n0,1,0\n", "B.POL:3: expected x,y,z for the vertex line\n"},
    {"CoordinateBeyond16Bits", Kind::Static, "3\n0,0,0\n1,-32769,0\n0,1,0\n",
     "B.POL:3: number -32769 outside -32768 to 32767\n"},
    {"NegativeFaceCount", Kind::Static, "3\n0,0,0\n1,0,0\n0,1,0\n-1\n", "B.POL:5: face count -1 is negative\n"},
    {"FaceLineWithoutColour", Kind::Static, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3\n0,1,2\n0,0,0\n",
     "B.POL:6: expected corner count,colour for the face line\n"},
    {"NegativeCorners", Kind::Static, "3\n0,0,0\n1,0,0\n0,1,0\n1\n-2,12\n0,1\n0,0,0\n",
     "B.POL:6: face of -2 corners\n"},
    {"NineCorners", Kind::Aircraft, "3\n0,0,0\n1,0,0\n0,1,0\n1\n9,12\n0,1,2,0,1,2,0,1,2\n0,0,0\n",
     "B.POL:6: face of 9 corners, at most 8\n"},
    {"FileEndsBeforeIndices", Kind::Static, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n",
     "B.POL:7: file ends before the index line\n"},
    {"FewerIndicesThanCorners", Kind::Static, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n0,1\n0,0,0\n",
     "B.POL:7: 2 vertex indices for a face of 3 corners\n"},
    {"IndexPastTheLastVertex", Kind::Shadow, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n0,1,3\n0,0,0\n",
     "B.POL:7: vertex index 3 outside 0 to 2\n"},
    {"NegativeIndex", Kind::Aircraft, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n0,-1,2\n0,0,0\n",
     "B.POL:7: vertex index -1 outside 0 to 2\n"},
    {"HugeIndex", Kind::Static, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n0,1,99999999999\n0,0,0\n",
     "B.POL:7: vertex index 99999999999 outside 0 to 2\n"},
    {"IndexNotANumber", Kind::Static, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n0, x,2\n0,0,0\n",
     "B.POL:7: vertex index \" x\" is not a number\n"},
    {"FileEndsBeforePosition", Kind::Static, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n0,1,2\n",
     "B.POL:8: file ends before the position line\n"},
    {"PositionWithoutZ", Kind::Shadow, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n0,1,2\n5,5\n",
     "B.POL:8: expected x,y,z for the position line\n"},
    {"ScaleBeyond16Bits", Kind::Aircraft, "3\n0,0,0\n1,0,0\n0,1,0\n1\n3,12\n0,1,2\n0,0,0\n2,70000\n",
     "B.POL:9: number 70000 outside -32768 to 32767\n"},
    {"LineOf127Characters", Kind::Static, "3\n0,0,0\n1,0,0 " + std::string(121, '.') + "\n0,1,0\n",
     "B.POL:3: line longer than 126 characters\n"},
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as Refusal. Without it a parameter would be printed as raw bytes, pointers included, which tell
// a reader nothing about the row.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class ModelRefusal : public testing::TestWithParam<Refusal> {};

// Runs once for each row of kRefusals, with its own folder, list and parameters, so rows may run
// alone or in any order.
TEST_P(ModelRefusal, EndsWithOneLine) {
  const Refusal& refusal = GetParam();
  CurrentScratchFolder directory;
  if (refusal.file) CurrentScratchFolder::Write("B.POL", *refusal.file);
  // The list and the parameters are made ready outside the macro, leaving the load as the only
  // thing inside it that can end the program.
  ObjectList list;
  InitObjectList(list);
  FlightParameters parameters;
  // The load must stand inside the macro, since it is expected not to return. The whole switch is
  // one macro argument: its commas all lie within the parentheses of the calls, and a bare comma
  // between the braces would split it in two.
  EXPECT_FATAL_LINE(
      switch (refusal.kind) {
        // Only this loader takes flight parameters. The refusals expected of it here all concern
        // the model file itself.
        case Kind::Aircraft: LoadAircraft(list, "B.POL", parameters); break;
        case Kind::Shadow: LoadShadow(list, "B.POL"); break;
        case Kind::Static: LoadStaticObject(list, "B.POL"); break;
      },
      refusal.message);
}

// The lambda names each test after its row, so a failure shows, for example, NineCorners where the
// default would be the row's index. GoogleTest wants a std::string back, hence the conversion from
// the plain pointer. A new row needs nothing beyond its entry in the table.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, ModelRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& test) { return std::string(test.param.name); });

}  // namespace

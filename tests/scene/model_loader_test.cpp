/*
 * Loads small model files, written by the tests themselves, through the aircraft, shadow and
 * static loaders and checks the SceneObject that comes back. One shared text serves to show where
 * the three loaders agree and where they part: scale line, face colours, height and start
 * position. Later tests write their own texts to pin down how lines are cut, which trailing parts
 * may be absent and where a loaded object lands in the list. Each test sets up its scratch folder
 * before writing, because the loaders are given bare file names, and each ObjectList goes through
 * InitObjectList before its first load.
 */
#include "scene/model_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/flight_model.h"
#include "scene/aircraft_update.h"
#include "scene/draw_object.h"
#include "scene/shadow.h"
#include "scene/transform.h"
#include "support/scratch_folder.h"

namespace {

// Whole units as 16.16 fixed point, so F(10) is 655360. The argument has to lie within -32768 to
// 32767, or the product overflows int.
constexpr Fixed F(int whole) { return whole * 65536; }

// Four vertices, a triangle and a quadrilateral, position and scale line.
const char* const kModel =
    "4\n"
    "0,0,0\n"
    "10,0,0\n"
    "0,5,20\n"
    "-3,-4,-5\n"
    "2\n"
    "3,12\n"
    "0,1,2\n"
    "4,7\n"
    "0,1,2,3\n"
    "100,50,-300\n"
    "2,3,4\n";

enum class Kind { Aircraft, Shadow, Static };

// Lets a table row choose its loader, and hands back a reference to the loaded object, which the
// list passed in must outlive.
SceneObject& Load(Kind kind, ObjectList& list, const std::string& name) {
  // Static so that the parameters outlive the call, and reset before each aircraft load so that
  // values from one file cannot carry over into the next.
  static FlightParameters parameters;
  switch (kind) {
    case Kind::Aircraft: parameters = FlightParameters{}; return LoadAircraft(list, name, parameters);
    case Kind::Shadow: return LoadShadow(list, name);
    // Leaves the switch for the return below it, so the function ends in a return on this path
    // too.
    case Kind::Static: break;
  }
  return LoadStaticObject(list, name);
}

// Takes whole units and also checks that w is one, without which a matrix's translation would not
// be applied in full.
void ExpectVertex(const Vertex& v, int x, int y, int z) {
  EXPECT_EQ(v.x, F(x));
  EXPECT_EQ(v.y, F(y));
  EXPECT_EQ(v.z, F(z));
  EXPECT_EQ(v.w, kFixedOne);
}

// One row per loader for the same kModel text, whose scale line is 2,3,4. The shadow row turns the
// y factor into -3, and the static row has 1,1,1 because that loader leaves the scale line unread.
struct LoaderDifference {
  Kind kind;
  ObjectSlot update;
  int scaleX, scaleY, scaleZ;  // y factor carries the shadow's mirror
  int colour0, colour1;
  int positionY;
  bool startPosition;
};

TEST(ModelLoader, TheThreeLoadersDifferAsTabled) {
  const LoaderDifference table[] = {
      {Kind::Aircraft, AircraftUpdate, 2, 3, 4, 12, 7, 50, true},
      {Kind::Shadow, ShadowUpdate, 2, -3, 4, 154, 154, 0, false},
      {Kind::Static, StaticUpdate, 1, 1, 1, 12, 7, 50, false},
  };
  CurrentScratchFolder directory;
  CurrentScratchFolder::Write("PLANE.POL", kModel);
  for (const LoaderDifference& row : table) {
    SCOPED_TRACE(static_cast<int>(row.kind));
    // A new list for each row, so the count of one object at the end of the loop holds for every
    // loader.
    ObjectList list;
    InitObjectList(list);
    SceneObject& object = Load(row.kind, list, "PLANE.POL");

    EXPECT_EQ(object.Draw, DrawObject);
    EXPECT_EQ(object.Transform, TransformObject);
    EXPECT_EQ(object.Update, row.update);

    // ASSERT instead of EXPECT, here and at the face counts, because the checks that follow index
    // into the vectors.
    ASSERT_EQ(object.VertexCount, 4);
    EXPECT_EQ(object.ProjectedCount, 4);
    ASSERT_EQ(object.Vertices.size(), 4u);
    EXPECT_EQ(object.XformVertices.size(), 4u);
    EXPECT_EQ(object.ProjectVertices.size(), 4u);
    EXPECT_EQ(object.ScreenVertices.size(), 4u);
    ExpectVertex(object.Vertices[1], 10 * row.scaleX, 0, 0);
    // Vertex 2 is 0,5,20 in the file, so it becomes (0, 15, 80) for the aircraft, (0, -15, 80) for
    // the shadow and stays (0, 5, 20) for the static object.
    ExpectVertex(object.Vertices[2], 0, 5 * row.scaleY, 20 * row.scaleZ);
    ExpectVertex(object.Vertices[3], -3 * row.scaleX, -4 * row.scaleY, -5 * row.scaleZ);

    ASSERT_EQ(object.FaceCount, 2);
    ASSERT_EQ(object.Faces.size(), 2u);
    EXPECT_EQ(object.Faces[0].VertCount, 3);
    EXPECT_EQ(object.Faces[0].Colour, row.colour0);
    EXPECT_EQ(object.Faces[1].VertCount, 4);
    EXPECT_EQ(object.Faces[1].Colour, row.colour1);
    EXPECT_EQ(std::vector<int16_t>(object.Faces[1].VertNums, object.Faces[1].VertNums + 4),
              (std::vector<int16_t>{0, 1, 2, 3}));

    // The position is never scaled; the rotation starts as the identity.
    Matrix placement;
    // Only the diagonal and the translation column are set; the loop compares all sixteen
    // elements, so a stray value elsewhere in the loaded matrix fails as well.
    placement.at(0, 0) = placement.at(1, 1) = placement.at(2, 2) = placement.at(3, 3) = kFixedOne;
    placement.at(0, 3) = F(100);
    placement.at(1, 3) = F(row.positionY);
    placement.at(2, 3) = F(-300);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(object.Placement[i], placement[i]) << "element " << i;
    ExpectVertex(object.DepthVertex, 100, row.positionY, -300);
    // Only the aircraft records where it started; for the other two loaders all three components
    // must be zero, although their file has the same position line.
    const Fixed start[3] = {row.startPosition ? F(100) : 0, row.startPosition ? F(50) : 0,
                            row.startPosition ? F(-300) : 0};
    EXPECT_EQ(std::vector<Fixed>(object.StartPosition, object.StartPosition + 3), std::vector<Fixed>(start, start + 3));

    EXPECT_EQ(list.ObjectCount, 1);
    EXPECT_EQ(list.ListHead.Next, &object);
    EXPECT_EQ(list.Owned.size(), 1u);
  }
}

// The name is cut at the first dot: A.B.POL leads to A.FM. A cut at the last dot would look for
// A.B.FM, which is not written, and WingArea would not come out as 25.
TEST(ModelLoader, FlightModelFileIsNamedFromTheFirstDotAndChoosesTheModel) {
  CurrentScratchFolder directory;
  CurrentScratchFolder::Write("A.B.POL", kModel);
  CurrentScratchFolder::Write("A.FM", "WingArea = 25\nModel = 1\n");
  ObjectList list;
  InitObjectList(list);
  FlightParameters parameters;
  SceneObject& aircraft = LoadAircraft(list, "A.B.POL", parameters);
  EXPECT_EQ(parameters.WingArea, 25.0);
  EXPECT_EQ(parameters.Model, 1.0);
  EXPECT_EQ(aircraft.Update, AircraftUpdate);
  EXPECT_EQ(ChooseFlightModel(parameters), HoveringStep);

  CurrentScratchFolder::Write("GLIDER.POL", kModel);
  CurrentScratchFolder::Write("GLIDER.FM", "Model = 0.0\n");
  // The parameters still hold Model 1 from the first load, so getting AeroplaneStep shows that the
  // earlier choice does not survive a second load.
  LoadAircraft(list, "GLIDER.POL", parameters);
  EXPECT_EQ(ChooseFlightModel(parameters), AeroplaneStep);
}

// Factors are taken from the left until one cannot be read, and the rest stay at one. In "2, 3 ,4"
// the blank after the 3 stands where a comma is needed, so z keeps 1, while text after a complete
// third factor does no harm.
TEST(ModelLoader, ScaleLineFactorsDefaultToOne) {
  struct Case {
    const char* tail;  // what follows the position line
    int x, y, z;
  };
  const Case cases[] = {
      {"", 1, 1, 1},          {"\n", 1, 1, 1},      {"2\n", 2, 1, 1},
      {"2,3,4\n", 2, 3, 4},   {"-1,2\n", -1, 2, 1}, {"3,2,5 scale for the big one\n", 3, 2, 5},
      {"2, 3 ,4\n", 2, 3, 1},
  };
  CurrentScratchFolder directory;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    CurrentScratchFolder::Write("M.POL", std::string("1\n3,5,7\n1\n1,4\n0\n8,9,10\n") + c.tail);
    ObjectList list;
    InitObjectList(list);
    // The aircraft loader is used because the shadow would negate y and the static loader would
    // not read the tail at all.
    SceneObject& object = Load(Kind::Aircraft, list, "M.POL");
    ExpectVertex(object.Vertices[0], 3 * c.x, 5 * c.y, 7 * c.z);
    ExpectVertex(object.DepthVertex, 8, 9, 10);
  }
}

// With scale 2,1,1 the vertex 5,7,9 becomes (10, -7, 9). The height of 50 in the position line
// gives way to 0, and the colours 3 and 4 both become 154.
TEST(ModelLoader, ShadowIsMirroredScaledAndOnTheGround) {
  CurrentScratchFolder directory;
  CurrentScratchFolder::Write("S.POL", "1\n5,7,9\n2\n1,3\n0\n1,4\n0\n100,50,-300\n2,1,1\n");
  ObjectList list;
  InitObjectList(list);
  SceneObject& shadow = LoadShadow(list, "S.POL");
  ExpectVertex(shadow.Vertices[0], 10, -7, 9);
  EXPECT_EQ(shadow.Placement.at(0, 3), F(100));
  EXPECT_EQ(shadow.Placement.at(1, 3), 0);
  EXPECT_EQ(shadow.Placement.at(2, 3), F(-300));
  EXPECT_EQ(shadow.Faces[0].Colour, 154);
  EXPECT_EQ(shadow.Faces[1].Colour, 154);
}

// Empty pieces between commas are skipped, so ",,0,,1,2," still gives 0, 1, 2. Blanks, a tab or a
// plus sign may lead a number and letters may trail it, as in "1abc", which reads as 1.
TEST(ModelLoader, IndexLinesAreCutAtCommas) {
  struct Case {
    const char* line;
    int16_t a, b, c;
  };
  const Case cases[] = {
      {"0, 1, 2", 0, 1, 2},   {"2,1,0,9,x", 2, 1, 0},  // pieces after the corners are ignored
      {",,0,,1,2,", 0, 1, 2}, {"\t1,+2,0 front", 1, 2, 0},
      {"1abc,2,0", 1, 2, 0},  {"0\r1\r2", 0, 1, 2},  // a carriage return inside the line cuts too
  };
  CurrentScratchFolder directory;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CurrentScratchFolder::Write("I.POL", std::string("3\n0,0,0\n1,0,0\n0,1,0\n1\n3,1\n") + c.line + "\n0,0,0\n");
    ObjectList list;
    InitObjectList(list);
    const Face& face = LoadStaticObject(list, "I.POL").Faces[0];
    // The slots past the corners repeat the first, for the face sort's search.
    EXPECT_EQ(std::vector<int16_t>(face.VertNums, face.VertNums + kMaxFaceCorners),
              (std::vector<int16_t>{c.a, c.b, c.c, c.a, c.a, c.a, c.a, c.a}));
  }
}

// One slot count holds for the whole object, so a single face of five corners raises it from 4 to
// 8 even among faces of four. There is no step between: five, seven and eight corners all give 8.
TEST(ModelLoader, TheFaceSortReadsFourCornerSlotsOnlyWhenNoFaceHasMore) {
  struct Case {
    std::vector<int> corners;  // of each face
    int slots;
  };
  const Case cases[] = {{{4}, 4}, {{1, 3, 4, 2}, 4}, {{4, 5, 4}, 8}, {{8}, 8}, {{3, 7}, 8}};
  CurrentScratchFolder directory;
  for (const Case& c : cases) {
    std::string text = "8\n";
    // Eight vertices, so that indices 0 to 7 are valid for the largest face in the table.
    for (int v = 0; v < 8; ++v) text += std::to_string(v) + ",0,0\n";
    text += std::to_string(c.corners.size()) + "\n";
    for (int n : c.corners) {
      text += std::to_string(n) + ",1\n";
      for (int k = 0; k < n; ++k) text += std::to_string(k) + (k + 1 < n ? "," : "\n");
    }
    CurrentScratchFolder::Write("S.POL", text + "0,0,0\n");
    ObjectList list;
    InitObjectList(list);
    EXPECT_EQ(LoadStaticObject(list, "S.POL").CornerSlots, c.slots) << text;
  }
}

TEST(ModelLoader, DosAndMacintoshLineEndsAndFullLengthLinesAreRead) {
  CurrentScratchFolder directory;
  // The 5 characters of "1,2,3" and 121 blanks make 126, the longest line accepted. The line end
  // does not count towards it, so the CR LF file passes with 128 bytes on this line.
  const std::string longVertexLine = "1,2,3" + std::string(121, ' ');  // 126 characters
  for (const std::string end : {"\r\n", "\r"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : "CR LF");
    std::string text;
    for (const std::string& line : {std::string("1"), longVertexLine, std::string("1"), std::string("1,4"),
                                    std::string("0"), std::string("-7,8,9")}) {
      text.append(line).append(end);
    }
    CurrentScratchFolder::Write("D.POL", text);
    ObjectList list;
    InitObjectList(list);
    SceneObject& object = LoadStaticObject(list, "D.POL");
    ExpectVertex(object.Vertices[0], 1, 2, 3);
    ExpectVertex(object.DepthVertex, -7, 8, 9);
  }
}

TEST(ModelLoader, StaticObjectsIgnoreEverythingAfterThePosition) {
  CurrentScratchFolder directory;
  CurrentScratchFolder::Write("T.POL", "1\n1,2,3\n1\n1,4\n0\n0,0,0\n2,2,2\n" + std::string(300, 'x') + "\n");
  ObjectList list;
  InitObjectList(list);
  ExpectVertex(LoadStaticObject(list, "T.POL").Vertices[0], 1, 2, 3);
}

TEST(ModelLoader, ObjectsAreFirstOrderedByWorldZ) {
  CurrentScratchFolder directory;
  CurrentScratchFolder::Write("STAT1.POL", "1\n0,0,0\n1\n1,4\n0\n0,0,-50\n");
  CurrentScratchFolder::Write("STAT2.POL", "1\n0,0,0\n1\n1,4\n0\n0,0,-500\n");
  CurrentScratchFolder::Write("STAT3.POL", "1\n0,0,0\n1\n1,4\n0\n0,0,20\n");
  ObjectList list;
  InitObjectList(list);
  // Loaded in the order -50, -500, 20 and expected as -500, -50, 20, so neither plain appending
  // nor plain prepending would pass. Until the first transform puts the depth key in eye space, it
  // is the z of the position line.
  SceneObject& near = LoadStaticObject(list, "STAT1.POL");
  SceneObject& far = LoadStaticObject(list, "STAT2.POL");
  SceneObject& behind = LoadStaticObject(list, "STAT3.POL");
  EXPECT_EQ(list.ObjectCount, 3);
  EXPECT_EQ(list.ListHead.Next, &far);
  EXPECT_EQ(far.Next, &near);
  EXPECT_EQ(near.Next, &behind);
  EXPECT_EQ(behind.Next, &list.ListTail);
}

}  // namespace

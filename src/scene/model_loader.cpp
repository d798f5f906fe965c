#include "scene/model_loader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "flight/flight_file.h"
#include "platform/input_file.h"
#include "platform/platform.h"
#include "platform/quoted_text.h"
#include "platform/text_line.h"
#include "scene/aircraft_update.h"
#include "scene/draw_object.h"
#include "scene/shadow.h"
#include "scene/transform.h"

// A .POL file, line by line:
//   N                     vertex count
//   x,y,z                 N vertex lines
//   F                     face count
//   n,colour              per face: corner count and palette index,
//   i0,i1,...             then its n vertex indices, clockwise as seen from the front
//   x,y,z                 world position
//   x,y,z                 scale factors (aircraft and shadow only; missing factors are 1)
// Every number is a 16-bit signed decimal. A file that breaks this form is
// refused at load with the file, the line and the problem, so that nothing
// later reads outside an object's arrays.

namespace {

enum class ModelKind { Aircraft, Shadow, Static };

constexpr int kLineBufferBytes = 128;                   // a line is read as into a 128-byte buffer
constexpr size_t kMaxLineChars = kLineBufferBytes - 2;  // leaves room for the line end and the terminator
constexpr int16_t kShadowColour = 154;

struct ModelFile {
  TextLines lines;
  std::string name;
  int lineNumber = 0;
  std::string line;
};

[[noreturn]] void Refuse(const ModelFile& model, const std::string& problem) {
  FatalExit(model.name + ":" + std::to_string(model.lineNumber) + ": " + problem + "\n");
}

// Reads the next line without its line end. False at the end of the file.
// A file that cannot be read (a bad disk) is refused rather than taken for
// one that ends early.
bool ReadLine(ModelFile& model) {
  const LineRead read = ReadTextLine(model.lines, model.line, kMaxLineChars);
  if (read == LineRead::kUnreadable) FatalExit("Cannot read file " + model.name + "\n");
  if (read == LineRead::kEnd) return false;
  ++model.lineNumber;
  if (read == LineRead::kTooLong) Refuse(model, "line longer than 126 characters");
  model.line.resize(std::strlen(model.line.c_str()));  // a NUL byte ends the text, as in a C buffer
  return true;
}

void ReadRequiredLine(ModelFile& model, const char* what) {
  if (ReadLine(model)) return;
  ++model.lineNumber;
  Refuse(model, std::string("file ends before the ") + what);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal integer as "%d" reads it from text at pos: leading blanks, an
// optional sign, at least one digit. On success pos is past the digits and
// digits holds the number's text for messages. The value saturates far
// outside the 16-bit range, so every caller's range test still sees it.
bool ScanNumber(const std::string& text, size_t& pos, int64_t& value, std::string& digits) {
  size_t at = pos;
  while (at < text.size() && IsBlank(text[at])) ++at;
  const size_t start = at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  if (at >= text.size() || !IsDigit(text[at])) return false;
  constexpr int64_t kSaturation = 1000000000;
  int64_t magnitude = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    if (magnitude < kSaturation) magnitude = magnitude * 10 + (text[at] - '0');
  }
  value = negative ? -magnitude : magnitude;
  digits = text.substr(start, at - start);
  pos = at;
  return true;
}

// Up to count comma-separated 16-bit numbers from the current line, as
// sscanf with "%d,%d,..." reads them: the count read before the first
// mismatch. A number outside the 16-bit range is refused.
int ScanFields(const ModelFile& model, int count, int16_t* fields) {
  size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (pos >= model.line.size() || model.line[pos] != ',') return i;
      ++pos;
    }
    int64_t value = 0;
    std::string digits;
    if (!ScanNumber(model.line, pos, value, digits)) return i;
    if (value < INT16_MIN || value > INT16_MAX) Refuse(model, "number " + digits + " outside -32768 to 32767");
    fields[i] = static_cast<int16_t>(value);
  }
  return count;
}

void ReadFields(ModelFile& model, int count, int16_t* fields, const char* what, const char* form) {
  ReadRequiredLine(model, what);
  if (ScanFields(model, count, fields) < count) Refuse(model, std::string("expected ") + form + " for the " + what);
}

int16_t ReadCount(ModelFile& model, const char* what) {
  int16_t count = 0;
  ReadFields(model, 1, &count, what, "a number");
  if (count < 0) Refuse(model, std::string(what) + " " + std::to_string(count) + " is negative");
  return count;
}

// The index line is cut at commas and line ends; empty pieces are skipped
// and pieces after the face's corner count are ignored.
void ReadIndexLine(ModelFile& model, Face& face, int16_t vertexCount) {
  ReadRequiredLine(model, "index line");
  static const char* const kCuts = ",\n\r";
  size_t pos = 0;
  for (int corner = 0; corner < face.VertCount; ++corner) {
    pos = model.line.find_first_not_of(kCuts, pos);
    if (pos == std::string::npos) {
      Refuse(model,
             std::to_string(corner) + " vertex indices for a face of " + std::to_string(face.VertCount) + " corners");
    }
    const size_t end = model.line.find_first_of(kCuts, pos);
    const std::string piece = model.line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    size_t at = 0;
    int64_t index = 0;
    std::string digits;
    if (!ScanNumber(piece, at, index, digits))
      Refuse(model, "vertex index " + QuotedForMessage(piece) + " is not a number");
    if (index < 0 || index >= vertexCount) {
      Refuse(model, "vertex index " + digits + " outside 0 to " + std::to_string(vertexCount - 1));
    }
    face.VertNums[corner] = static_cast<int16_t>(index);
    pos = end;
  }
  RepeatFirstCorner(face);
}

// An allocation of no elements counts as failed, so a count of 0 is refused
// with the allocation's line; so is one that the memory left cannot hold.
template <typename T>
void Allocate(std::vector<T>& array, int16_t count, const char* failure) {
  if (count <= 0) FatalExit(failure);
  try {
    array.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    FatalExit(failure);
  }
}

struct Messages {
  const char* vertices;
  const char* faces;
  const char* xformVertices;
  const char* projectVertices;
  const char* screenVertices;
};

constexpr Messages kAircraftMessages = {
    "Couldn't get memory for vertices.\n",      "Couldn't get memory for faces.\n",
    "Couldn't get memory for XformVertices\n",  "Couldn't get memory for ProjectVertices\n",
    "Couldn't get memory for ScreenVertices\n",
};
constexpr Messages kPlainMessages = {
    "Couldn't get memory\n", "Couldn't get memory\n", "Couldn't get memory\n",
    "Couldn't get memory\n", "Couldn't get memory\n",
};

void ReadFace(ModelFile& model, ModelKind kind, Face& face, int16_t vertexCount) {
  int16_t fields[2] = {};
  ReadFields(model, 2, fields, "face line", "corner count,colour");
  face.VertCount = fields[0];
  face.Colour = kind == ModelKind::Shadow ? kShadowColour : fields[1];
  if (face.VertCount < 0) Refuse(model, "face of " + std::to_string(face.VertCount) + " corners");
  if (face.VertCount == 0) {
    if (kind == ModelKind::Aircraft) FatalExit("Couldn't get memory for VertNums.\n");
    Refuse(model, "face of no corners");
  }
  if (face.VertCount > kMaxFaceCorners) {
    Refuse(model, "face of " + std::to_string(face.VertCount) + " corners, at most " + std::to_string(kMaxFaceCorners));
  }
  ReadIndexLine(model, face, vertexCount);
}

void SetPosition(SceneObject& object, const int16_t position[3], ModelKind kind) {
  object.DepthVertex = Vertex{FixedFromInt(position[0]), FixedFromInt(position[1]), FixedFromInt(position[2])};
  object.Placement.at(0, 3) = object.DepthVertex.x;
  object.Placement.at(1, 3) = object.DepthVertex.y;
  object.Placement.at(2, 3) = object.DepthVertex.z;
  if (kind == ModelKind::Aircraft) {
    object.StartPosition[0] = object.DepthVertex.x;
    object.StartPosition[1] = object.DepthVertex.y;
    object.StartPosition[2] = object.DepthVertex.z;
  }
}

// Whole-number factors; a factor the line does not give stays 1.
void ReadAndApplyScale(ModelFile& model, std::vector<Vertex>& vertices) {
  int16_t factors[3] = {1, 1, 1};
  if (ReadLine(model)) ScanFields(model, 3, factors);
  for (Vertex& v : vertices) {
    v.x = FixedMul(FixedFromInt(factors[0]), v.x);
    v.y = FixedMul(FixedFromInt(factors[1]), v.y);
    v.z = FixedMul(FixedFromInt(factors[2]), v.z);
  }
}

SceneObject& LoadModel(ObjectList& list, const std::string& fileName, ModelKind kind, ObjectSlot update) {
  const Messages& messages = kind == ModelKind::Aircraft ? kAircraftMessages : kPlainMessages;
  auto object = std::make_unique<SceneObject>();
  object->Draw = DrawObject;
  object->Transform = TransformObject;
  object->Update = update;
  MakeIdentity(object->Placement);

  ModelFile model;
  model.name = fileName;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenDataFileOrExit(fileName, "file"), std::fclose);
  model.lines.file = file.get();

  const int16_t vertexCount = ReadCount(model, "vertex count");
  Allocate(object->Vertices, vertexCount, messages.vertices);
  for (Vertex& v : object->Vertices) {
    int16_t xyz[3] = {};
    ReadFields(model, 3, xyz, "vertex line", "x,y,z");
    const int32_t y = kind == ModelKind::Shadow ? -int32_t{xyz[1]} : xyz[1];  // the shadow is the mirror image
    v = Vertex{FixedFromInt(xyz[0]), FixedFromInt(y), FixedFromInt(xyz[2])};
  }

  const int16_t faceCount = ReadCount(model, "face count");
  Allocate(object->Faces, faceCount, messages.faces);
  for (Face& face : object->Faces) ReadFace(model, kind, face, vertexCount);
  const bool quadsAtMost = std::all_of(object->Faces.begin(), object->Faces.end(),
                                       [](const Face& f) { return f.VertCount <= kQuadCorners; });
  object->CornerSlots = static_cast<int16_t>(quadsAtMost ? kQuadCorners : kMaxFaceCorners);

  int16_t position[3] = {};
  ReadFields(model, 3, position, "position line", "x,y,z");
  if (kind == ModelKind::Shadow) position[1] = 0;  // the shadow lies on the ground
  SetPosition(*object, position, kind);

  if (kind != ModelKind::Static) ReadAndApplyScale(model, object->Vertices);
  file.reset();

  object->VertexCount = vertexCount;
  object->ProjectedCount = vertexCount;
  object->FaceCount = faceCount;
  Allocate(object->XformVertices, vertexCount, messages.xformVertices);
  Allocate(object->ProjectVertices, vertexCount, messages.projectVertices);
  Allocate(object->ScreenVertices, vertexCount, messages.screenVertices);
  Allocate(object->FaceSortKeys, faceCount, messages.faces);

  SceneObject& loaded = *object;
  list.Owned.push_back(std::move(object));
  InsertObject(list, loaded);
  return loaded;
}

}  // namespace

SceneObject& LoadAircraft(ObjectList& list, const std::string& fileName, FlightParameters& parameters) {
  // The flight-model file comes first, so it is read even when the model file is missing.
  const std::string flightFileName = FlightModelFileName(fileName);
  std::string problem;
  if (ReadFlightParameters(flightFileName, parameters, problem) == FlightFileRead::kRefused) {
    FatalExit("rcsim: " + flightFileName + ": " + problem + "\n");
  }
  return LoadModel(list, fileName, ModelKind::Aircraft, AircraftUpdate);
}

SceneObject& LoadShadow(ObjectList& list, const std::string& fileName) {
  return LoadModel(list, fileName, ModelKind::Shadow, ShadowUpdate);
}

SceneObject& LoadStaticObject(ObjectList& list, const std::string& fileName) {
  return LoadModel(list, fileName, ModelKind::Static, StaticUpdate);
}

void LoadStaticObjects(ObjectList& list, const std::vector<std::string>& fileNames) {
  const size_t room = static_cast<size_t>(INT16_MAX - list.ObjectCount);
  if (fileNames.size() > room) {
    FatalExit("rcsim: " + std::to_string(fileNames.size()) + " scenery files, at most " + std::to_string(room) +
              " are allowed\n");
  }
  for (const std::string& fileName : fileNames) LoadStaticObject(list, fileName);
}

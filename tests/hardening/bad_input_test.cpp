// Every kind of bad input the program can meet, each answered by one line
// that names the file, the place and the problem, and exit status 1. The
// rows are the table of bad inputs in the README.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/bundled_world.h"
#include "support/fixture_world.h"

namespace {

namespace fs = std::filesystem;

// The fixture's aircraft, one line per entry: 4 vertices, 1 face, position.
const std::string kVertices = "-10,-10,0\n10,-10,0\n10,10,0\n-10,10,0\n";
const std::string kGoodModel = "4\n" + kVertices + "1\n4,150\n0,3,2,1\n0,0,-200\n";

void Model(const std::string& world, const std::string& text) { WriteText(world + "/TRAINER.POL", text); }

// Used both for files the fixture world holds and for my.conf, which a row names itself. A path
// that is not there does no harm, since fs::remove then just returns false.
void Folder(const std::string& path) {
  // A folder cannot be created while a file of that name is in the way.
  fs::remove(path);
  fs::create_directory(path);
}

// The fixture's picture with one little-endian header field changed.
void PatchBitmap(const std::string& path, size_t field, uint32_t value, int bytes) {
  // The picture is read whole, changed in memory and written back at the same length, so a row
  // differs from the good picture in one field and meets the check for that field alone.
  std::string b = ReadFile(path);
  // The lowest byte goes first: width 640 is 0x280, so bytes 18 to 21 become 80 02 00 00. The
  // count must match the width of the header field, 2 for the bit depth at 28 and 4 for the
  // others, or the neighbouring field changes too. More than 4 would shift a 32-bit value too far,
  // and field + bytes must stay inside the file.
  for (int i = 0; i < bytes; ++i) b[field + i] = static_cast<char>(value >> (8 * i));
  WriteFile(path, b);
}

// Lengthens as well as shortens: a file smaller than the given size is filled up with zero bytes.
// The rows for files too large use it that way, those for pictures cut short the other way. The
// file has to exist already, since fs::resize_file throws otherwise.
void Truncate(const std::string& path, size_t bytes) { fs::resize_file(path, bytes); }

// Opening a pipe for reading normally waits until some process opens it for writing, and none does
// here. A program that opened the path without looking at its type would hang instead of
// answering.
void Fifo(const std::string& path) {
  // mkfifo fails with EEXIST on a name already taken, so the fixture's own file goes first.
  fs::remove(path);
  // A failed ASSERT leaves this helper but not the test that called it: the failure is recorded
  // and the run still goes ahead.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

// A file that never ends.
void EndlessLink(const std::string& path) {
  // Takes away the file, or an earlier link itself but not what that link points to;
  // create_symlink would throw on an existing name.
  fs::remove(path);
  fs::create_symlink("/dev/zero", path);
}

// The lesson l of the world.
void LessonFile(const std::string& world, const std::string& text) {
  // A folder that already exists is no error here, so the call works whether or not the world came
  // with lessons.
  fs::create_directories(world + "/lessons");
  WriteText(world + "/lessons/l.lesson", text);
}

// One more scenery file than the 16-bit object count holds beside the
// aircraft and its shadow.
void ManySceneryFiles(const std::string& world) {
  // INT16_MAX is 32767, so i runs from 0 to 32765 with both ends included: 32766 files, against
  // the 32765 that the row's expected answer allows.
  for (int i = 0; i <= INT16_MAX - 2; ++i) {
    // The longest name, "/STAT32765.POL", takes 14 characters and the closing NUL, well inside 32.
    char name[32];
    std::snprintf(name, sizeof name, "/STAT%05d.POL", i);
    // The stream is a temporary that closes at the end of the statement, so the loop never holds
    // more than one file open. The files stay empty, which is no valid model; since the row
    // expects the answer about their number, the count has to be refused before any broken file is
    // reported.
    std::ofstream(world + name);
  }
}

// A replay of 16 MiB whose every line is a frame of its own, the most a
// replay can ask of memory.
void DenseReplay(const std::string& world) {
  // Built in memory and written in one go. This happens in the test's own process, outside the
  // limit that is later put on the simulator.
  std::string text;
  // The size must stay under the 16777216 bytes at which a replay is refused for its length, or
  // the row would get that answer instead of the one about memory. The loop stops at the first
  // size of at least 16777196, and a line such as "1490000 100\n" adds 12 bytes, so the end lies
  // below the limit. That makes nearly 1.5 million frames.
  for (int frame = 0; text.size() < 16 * 1024 * 1024 - 20; ++frame) text += std::to_string(frame) + " 100\n";
  WriteFile(world + "/dense.rpl", text);
}

// How a row's run is started: rows about permissions run as a user without
// root's right to read anything, the row about memory under a limit of 48 MiB.
enum class Launch { kAsIs, kUnprivileged, kMemoryLimit };
// These two shorthands let a table row end in a bare name, without the enum's prefix.
constexpr Launch kUnprivileged = Launch::kUnprivileged;
constexpr Launch kMemoryLimit = Launch::kMemoryLimit;

// Filled in by position, so the order of the fields is the order of the values in each row. A row
// with four values leaves launch at kAsIs.
struct BadInput {
  // Also part of the world's folder name and of the name GoogleTest gives the test, so it has to
  // be unique in the table and made of letters, digits and underscores.
  const char* name;                         // test name: what is wrong
  // A plain function pointer, so a lambda in the table may capture nothing and gets the world's
  // path as its argument.
  void (*spoil)(const std::string& world);  // breaks one thing in a good world
  // The command goes through a shell: UnknownOptionWithControlBytes relies on $(printf ...) being
  // expanded to put an escape byte and a newline into the option. Quotes, spaces and dollar signs
  // in a row therefore act as they do in a shell.
  const char* arguments;                    // after the usual ones; {world} is the world's path
  // Written without its newline, which the test adds. Control bytes appear here as the program
  // spells them, so "\\x1b" in the source is the four visible characters \x1b and not the byte.
  const char* line;                         // the one line the program answers with
  Launch launch = Launch::kAsIs;
};

// Each row gets a world of its own, so rows do not affect one another and may stand in any order.
// Limits are tried just past the edge: 65537 bytes where 65536 are allowed, or a sky of 1078 +
// 63999 bytes, one pixel byte short of 64000. A row must break one thing and leave everything
// checked earlier valid, or an earlier check answers for it. Text with a NUL inside needs its
// length given, as the 9 in SettingsNulInAValue, since a string built from a plain literal would
// end at the NUL.
const BadInput kBadInputs[] = {
    // Files that are not there or cannot be read (a folder in the file's place).
    {"ModelMissing", [](const std::string& w) { fs::remove(w + "/TRAINER.POL"); }, "", "Cannot open file TRAINER.POL"},
    {"NamedModelMissing", [](const std::string&) {}, "GLIDER", "Cannot open file GLIDER.POL"},
    {"ModelAFolder", [](const std::string& w) { Folder(w + "/TRAINER.POL"); }, "",
     "Cannot read file TRAINER.POL: not a regular file"},
    {"ModelAFifo", [](const std::string& w) { Fifo(w + "/TRAINER.POL"); }, "",
     "Cannot read file TRAINER.POL: not a regular file"},
    {"ModelNotPermitted", [](const std::string& w) { fs::permissions(w + "/TRAINER.POL", fs::perms::none); }, "",
     "Cannot open file TRAINER.POL: Permission denied", kUnprivileged},
    {"FlightModelFileEndless", [](const std::string& w) { EndlessLink(w + "/TRAINER.FM"); }, "",
     "rcsim: TRAINER.FM: not a regular file"},
    {"FlightModelFileTooLarge", [](const std::string& w) { Truncate(w + "/TRAINER.FM", 65537); }, "",
     "rcsim: TRAINER.FM: larger than 65536 bytes"},
    {"PaletteMissing", [](const std::string& w) { fs::remove(w + "/qorvan.pal"); }, "",
     "Cannot open palette file qorvan.pal"},
    {"PaletteAFifo", [](const std::string& w) { Fifo(w + "/qorvan.pal"); }, "",
     "Cannot read palette file qorvan.pal: not a regular file"},
    {"SkyMissing", [](const std::string& w) { fs::remove(w + "/sky.bmp"); }, "", "sky.bmp: cannot be opened"},
    {"SkyAFolder", [](const std::string& w) { Folder(w + "/sky.bmp"); }, "", "sky.bmp: not a regular file"},
    {"MountainMissing", [](const std::string& w) { fs::remove(w + "/mount.bmp"); }, "", "mount.bmp: cannot be opened"},
    {"ReplayMissing", [](const std::string&) {}, "--replay {world}/none.rpl",
     "rcsim: {world}/none.rpl: cannot open replay file"},
    {"ReplayEndless", [](const std::string& w) { EndlessLink(w + "/flight.rpl"); }, "--replay {world}/flight.rpl",
     "rcsim: {world}/flight.rpl: not a regular file"},
    {"ReplayTooLarge",
     [](const std::string& w) {
       // The file is made empty first because Truncate can only resize one that exists.
       WriteText(w + "/big.rpl", "");
       // 16 MiB is 16777216 bytes; this is one more. The content is only zero bytes, so the
       // expected answer has to come from the size and not from a line that fails to parse.
       Truncate(w + "/big.rpl", 16777217);
     },
     "--replay {world}/big.rpl", "rcsim: {world}/big.rpl: replay file larger than 16777216 bytes"},
    {"DataFolderMissing", [](const std::string&) {}, "--data {world}/nowhere",
     "rcsim: {world}/nowhere: cannot enter the data folder: No such file or directory"},
    {"DataFolderUnlistable",
     [](const std::string& w) {
       // Mode 0703. A user who is neither the owner nor in the group may enter the folder and open
       // files in it by name, but may not list it. The execute bit for others matters: without it
       // the run would already fail on entering the folder, which has a different message.
       fs::permissions(w, fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec);
     },
     "", "rcsim: {world}: cannot list the data folder: Permission denied", kUnprivileged},
    {"TooManySceneryFiles", ManySceneryFiles, "", "rcsim: 32766 scenery files, at most 32765 are allowed"},

    // Broken lines of a model file, each kind once.
    {"VertexCountNotANumber", [](const std::string& w) { Model(w, "four\n" + kVertices); }, "",
     "TRAINER.POL:1: expected a number for the vertex count"},
    {"VertexCountNegative", [](const std::string& w) { Model(w, "-4\n"); }, "",
     "TRAINER.POL:1: vertex count -4 is negative"},
    {"VertexCountZero", [](const std::string& w) { Model(w, "0\n1\n3,150\n0,0,0\n0,0,0\n"); }, "",
     "Couldn't get memory for vertices."},
    {"NumberOutside16Bits", [](const std::string& w) { Model(w, "4\n40000,0,0\n"); }, "",
     "TRAINER.POL:2: number 40000 outside -32768 to 32767"},
    {"VertexLineShort", [](const std::string& w) { Model(w, "4\n-10,-10,0\n10,-10\n"); }, "",
     "TRAINER.POL:3: expected x,y,z for the vertex line"},
    {"BlankBeforeComma", [](const std::string& w) { Model(w, "4\n-10 ,-10,0\n"); }, "",
     "TRAINER.POL:2: expected x,y,z for the vertex line"},
    {"LineTooLong", [](const std::string& w) { Model(w, "4\n-10,-10,0" + std::string(120, ' ') + "\n"); }, "",
     "TRAINER.POL:2: line longer than 126 characters"},
    {"FileEndsBeforeFaceCount", [](const std::string& w) { Model(w, "4\n" + kVertices); }, "",
     "TRAINER.POL:6: file ends before the face count"},
    {"FaceCountZero", [](const std::string& w) { Model(w, "4\n" + kVertices + "0\n0,0,-200\n"); }, "",
     "Couldn't get memory for faces."},
    {"FaceLineWithoutColour", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n4\n0,3,2,1\n"); }, "",
     "TRAINER.POL:7: expected corner count,colour for the face line"},
    {"FaceOfNineCorners", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n9,150\n"); }, "",
     "TRAINER.POL:7: face of 9 corners, at most 8"},
    {"FaceOfNegativeCorners", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n-1,150\n"); }, "",
     "TRAINER.POL:7: face of -1 corners"},
    {"AircraftFaceOfNoCorners", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n0,150\n\n"); }, "",
     "Couldn't get memory for VertNums."},
    {"TooFewIndices", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n4,150\n0,3,2\n"); }, "",
     "TRAINER.POL:8: 3 vertex indices for a face of 4 corners"},
    {"IndexOutOfRange", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n4,150\n0,3,2,4\n"); }, "",
     "TRAINER.POL:8: vertex index 4 outside 0 to 3"},
    {"IndexNotANumber", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n4,150\n0,3,x\x01\"\xef,1\n"); }, "",
     "TRAINER.POL:8: vertex index \"x\\x01\\\"\\xef\" is not a number"},
    {"FileEndsBeforePosition", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n4,150\n0,3,2,1\n"); }, "",
     "TRAINER.POL:9: file ends before the position line"},
    {"PositionLineShort", [](const std::string& w) { Model(w, "4\n" + kVertices + "1\n4,150\n0,3,2,1\n0,0\n"); }, "",
     "TRAINER.POL:9: expected x,y,z for the position line"},
    {"StaticObjectBroken", [](const std::string& w) { WriteText(w + "/STATBAD.POL", "1\n0,0\n"); }, "",
     "STATBAD.POL:2: expected x,y,z for the vertex line"},
    {"StaticFaceOfNoCorners", [](const std::string& w) { WriteText(w + "/STATBAD.POL", "1\n0,0,0\n1\n0,20\n"); }, "",
     "STATBAD.POL:4: face of no corners"},

    // Pictures of the wrong form or too short.
    {"SkyNotABitmap",
     [](const std::string& w) { WriteFile(w + "/sky.bmp", "\x89PNG\r\n\x1a\n" + std::string(60, '\0')); }, "",
     "sky.bmp: not a bitmap file"},
    {"SkyShorterThanItsHeader", [](const std::string& w) { Truncate(w + "/sky.bmp", 20); }, "",
     "sky.bmp: not a bitmap file"},
    {"SkyNot8Bit", [](const std::string& w) { PatchBitmap(w + "/sky.bmp", 28, 24, 2); }, "",
     "sky.bmp: not an 8-bit bitmap"},
    {"SkyCompressed", [](const std::string& w) { PatchBitmap(w + "/sky.bmp", 30, 1, 4); }, "",
     "sky.bmp: compressed, needs an uncompressed bitmap"},
    {"SkyNot320Wide", [](const std::string& w) { PatchBitmap(w + "/sky.bmp", 18, 640, 4); }, "",
     "sky.bmp: not 320 pixels wide"},
    {"SkyPixelsElsewhere", [](const std::string& w) { PatchBitmap(w + "/sky.bmp", 10, 54, 4); }, "",
     "sky.bmp: pixel data does not start at byte 1078"},
    {"SkyTruncated", [](const std::string& w) { Truncate(w + "/sky.bmp", 1078 + 63999); }, "",
     "sky.bmp: holds less than 64000 bytes of pixel data"},
    {"MountainTruncated", [](const std::string& w) { Truncate(w + "/mount.bmp", 1078 + 21999); }, "",
     "mount.bmp: holds less than 22000 bytes of pixel data"},

    // Replay lines.
    {"ReplayFrameNotANumber", [](const std::string& w) { WriteText(w + "/bad.rpl", "0 100\nx 100\n"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:2: \"x\" is not a frame number"},
    {"ReplayFrameTooLarge", [](const std::string& w) { WriteText(w + "/bad.rpl", "2147483648 100\n"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:1: \"2147483648\" is not a frame number from 0 to 2147483647"},
    {"ReplayLineTooLong",
     [](const std::string& w) { WriteText(w + "/bad.rpl", "0" + std::string(1 << 20, ' ') + "100\n"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:1: line longer than 1048576 characters"},
    {"ReplayMacintoshLineEnds", [](const std::string& w) { WriteText(w + "/bad.rpl", "0 100\r1 z\r"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:2: \"z\" is not a key code from 0 to 255"},
    {"ReplayKeyCodeTooBig", [](const std::string& w) { WriteText(w + "/bad.rpl", "# keys\n\n3 100 256\n"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:3: \"256\" is not a key code from 0 to 255"},
    {"ReplayKeyLineWithoutKeys", [](const std::string& w) { WriteText(w + "/bad.rpl", "7\n"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:1: a key line needs at least one key code after the frame"},
    {"ReplayPortLineShort", [](const std::string& w) { WriteText(w + "/bad.rpl", "port 3 1 2 3\n"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:1: a port line needs a frame (or cal) and 8 values"},
    {"ReplayPortLineLong", [](const std::string& w) { WriteText(w + "/bad.rpl", "port 3 1 2 3 4 0 0 0 0 9\n"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:1: a port line needs a frame (or cal) and 8 values"},
    {"ReplayButtonNotUpOrDown", [](const std::string& w) { WriteText(w + "/bad.rpl", "port cal 1 1 1 1 2 0 0 0\n"); },
     "--replay {world}/bad.rpl", "rcsim: {world}/bad.rpl:1: \"2\" is not a button state (0 or 1)"},

    // Lesson files.
    {"LessonMissing", [](const std::string&) {}, "--lesson nowhere", "rcsim: lessons/nowhere.lesson: no such lesson"},
    {"LessonAFolder", [](const std::string& w) { fs::create_directories(w + "/lessons/dir.lesson"); }, "--lesson dir",
     "rcsim: lessons/dir.lesson: cannot open lesson file: not a regular file"},
    {"LessonEndless", [](const std::string& w) { LessonFile(w, ""), EndlessLink(w + "/lessons/l.lesson"); },
     "--lesson l", "rcsim: lessons/l.lesson: cannot open lesson file: not a regular file"},
    {"LessonTooLarge", [](const std::string& w) { LessonFile(w, "goal climb 9\n" + std::string(65536, '\n')); },
     "--lesson l", "rcsim: lessons/l.lesson: lesson file larger than 65536 bytes"},
    {"LessonLineUnknown", [](const std::string& w) { LessonFile(w, "goal climb 9\nfly\n"); }, "--lesson l",
     "rcsim: lessons/l.lesson:2: \"fly\" is no lesson line: title, aircraft, scenery, ghost, time, goal, show, pass or "
     "fail"},
    {"LessonAircraftMissing", [](const std::string& w) { LessonFile(w, "aircraft GLIDER.POL\ngoal climb 9\n"); },
     "--lesson l", "Cannot open file GLIDER.POL"},
    {"SiteNameWithAFolder", [](const std::string&) {}, "--site ../..",
     "rcsim: --site needs a site's name (lower-case letters, digits and -), not \"../..\""},
    {"LessonNameWithAFolder", [](const std::string&) {}, "--lesson ../x",
     "rcsim: --lesson needs a lesson's name (lower-case letters, digits and -), not \"../x\""},

    // The settings file (named, since a headless run reads no other).
    {"SettingsLineBroken", [](const std::string& w) { WriteText(w + "/my.conf", "# mine\nscale 2\n"); },
     "--settings-file {world}/my.conf", "rcsim: {world}/my.conf:2: expected name = value"},
    {"SettingsNulInAValue", [](const std::string& w) { WriteFile(w + "/my.conf", std::string("fps = 3\0\n", 9)); },
     "--settings-file {world}/my.conf",
     "rcsim: {world}/my.conf:1: --fps needs a whole number from 0 to 1000, not \"3\\x00\""},
    {"SettingsBadValue", [](const std::string& w) { WriteText(w + "/my.conf", "fps = \x1b[31m\n"); },
     "--settings-file {world}/my.conf",
     "rcsim: {world}/my.conf:1: --fps needs a whole number from 0 to 1000, not \"\\x1b[31m\""},
    {"SettingsEndless", [](const std::string& w) { EndlessLink(w + "/my.conf"); }, "--settings-file {world}/my.conf",
     "rcsim: {world}/my.conf: cannot open the settings file: not a regular file"},
    {"SettingsAFifo", [](const std::string& w) { Fifo(w + "/my.conf"); }, "--settings-file {world}/my.conf",
     "rcsim: {world}/my.conf: cannot open the settings file: not a regular file"},
    {"SettingsAFolder", [](const std::string& w) { Folder(w + "/my.conf"); }, "--settings-file {world}/my.conf",
     "rcsim: {world}/my.conf: cannot open the settings file: not a regular file"},
    {"SettingsTooLarge",
     [](const std::string& w) { WriteText(w + "/my.conf", "# " + std::string(1 << 20, '.') + "\n"); },
     "--settings-file {world}/my.conf",
     "rcsim: {world}/my.conf: cannot open the settings file: larger than 1048576 bytes"},
    {"SettingsLoop", [](const std::string& w) { fs::create_symlink("my.conf", w + "/my.conf"); },
     "--settings-file {world}/my.conf",
     "rcsim: {world}/my.conf: cannot open the settings file: Too many levels of symbolic links"},

    // The command line.
    {"ModelNameTooLong", [](const std::string&) {}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
     "rcsim: model file name \"ABCDEFGHIJKLMNOPQRSTUVWXYZ.POL\" is longer than 29 characters"},
    {"UnknownOption", [](const std::string&) {}, "--bogus", "rcsim: unknown option --bogus (see --help)"},
    {"UnknownOptionWithControlBytes", [](const std::string&) {}, "\"$(printf -- '--bogus\\033[31m\\nx')\"",
     "rcsim: unknown option --bogus\\x1b[31m\\x0ax (see --help)"},
    {"OptionWithoutValue", [](const std::string&) {}, "--replay", "rcsim: --replay needs a value (see --help)"},
    {"FramesNotAWholeNumber", [](const std::string&) {}, "--frames 0",
     "rcsim: --frames needs a whole number of frames from 1 to 2147483647, not \"0\""},
    {"EmptyOptionValue", [](const std::string&) {}, "--record=", "rcsim: --record needs a name, not an empty value"},

    // Files the run writes.
    {"TwoOptionsNameOneFile", [](const std::string&) {}, "--record {world}/f --telemetry {world}/./f",
     "rcsim: --record and --telemetry name the same file: {world}/./f"},
    {"TelemetryOverTheReplay", [](const std::string& w) { WriteText(w + "/flight.rpl", "0 100\n"); },
     "--replay {world}/flight.rpl --telemetry {world}/flight.rpl",
     "rcsim: --telemetry and --replay name the same file: {world}/flight.rpl"},
    {"TelemetryOverTheGhost", [](const std::string& w) { WriteText(w + "/flight.rpl", "0 100\n"); },
     "--ghost {world}/flight.rpl --telemetry {world}/flight.rpl",
     "rcsim: --telemetry and --ghost name the same file: {world}/flight.rpl"},
    {"TelemetryOverADataFile", [](const std::string& w) { fs::create_symlink(w + "/sky.bmp", w + "/link"); },
     "--telemetry {world}/link", "rcsim: --telemetry and the sky picture name the same file: {world}/link"},
    {"RecordAmongTheFrameDumps", [](const std::string&) {},
     "--dump-frames {world}/d --record {world}/d/frame-000003.png",
     "rcsim: --record and --dump-frames name the same file: {world}/d/frame-000003.png"},
    {"ReplayAmongTheFrameDumps", [](const std::string& w) { WriteText(w + "/frame-1234567.png", "0 100\n"); },
     "--replay {world}/frame-1234567.png --dump-frames {world}/.",
     "rcsim: --dump-frames and --replay name the same file: {world}/frame-1234567.png"},
    {"TelemetryOverTheSettingsFile", [](const std::string& w) { WriteText(w + "/my.conf", "fps = 30\n"); },
     "--settings-file {world}/my.conf --telemetry {world}/my.conf",
     "rcsim: --telemetry and the settings file name the same file: {world}/my.conf"},
    {"TelemetryOverAnotherFile", [](const std::string& w) { WriteText(w + "/notes.txt", "my notes\n"); },
     "--telemetry {world}/notes.txt",
     "rcsim: {world}/notes.txt: exists and is not a telemetry file; remove it or choose another name"},
    {"TelemetryOnAFullDisk", [](const std::string&) {}, "--telemetry /dev/full",
     "rcsim: /dev/full: cannot write: No space left on device"},
    {"OutOfMemory", DenseReplay, "--replay {world}/dense.rpl",
     "rcsim: {world}/dense.rpl: not enough memory to hold the replay", kMemoryLimit},
    {"RecordOverExistingFile", [](const std::string& w) { WriteText(w + "/old.rpl", "0 100\n"); },
     "--record {world}/old.rpl", "rcsim: {world}/old.rpl: already exists; remove it or choose another name"},
};

// Serves the arguments and the expected line alike, so both name the same folder although its path
// is known only at run time.
std::string WithWorld(std::string text, const std::string& world) {
  // The 7 is the length of "{world}". Every pass searches from the start again until no
  // placeholder is left, so two in one row are both filled in. The path put in must not contain
  // "{world}" itself, or the loop would not end.
  for (size_t at; (at = text.find("{world}")) != std::string::npos;) text.replace(at, 7, world);
  return text;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadInput. Without it a failing row would be shown as a dump of the struct's raw bytes.
void PrintTo(const BadInput& row, std::ostream* os) { *os << row.name; }

// Holds no state of its own: whatever a row needs is made in the test body.
class BadInputTest : public testing::TestWithParam<BadInput> {};

// One row from start to end: write a good world, spoil it, choose the launcher, run the simulator,
// then compare the output and the exit status.
TEST_P(BadInputTest, IsAnsweredByOneLineAndStatus1) {
  const BadInput& row = GetParam();
  const std::string world = WriteFixtureWorld(std::string("bad-") + row.name);
  // Has to come after the world is written and before the run, since most rows remove or overwrite
  // files of the finished world.
  row.spoil(world);
  std::string launcher;
  // Root passes over file modes, so a row about permissions would find nothing denied. Only root
  // can switch to another user this way; any other user runs the simulator directly, with an empty
  // launcher.
  if (row.launch == Launch::kUnprivileged && geteuid() == 0) {
    // Clearing the groups matters as well: supplementary groups kept from root could still grant
    // access through a file's group bits.
    launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  // GTEST_SKIP returns from the test, so in a build with the address sanitizer the launcher below
  // is not reached.
  if (row.launch == Launch::kMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#endif
    // 50331648 is 48 * 1024 * 1024. The limit is on address space, so it counts the program's code
    // and libraries along with its data, and it holds for the process prlimit starts, not for this
    // test.
    launcher = "prlimit --as=50331648";
  }
  // The row's arguments come last, and some repeat a usual one: DataFolderMissing passes a second
  // --data and expects an answer about that folder, so the later value has to win. The two frames
  // keep the run short if the bad input is wrongly accepted.
  const RunResult run =
      RunSimulator("--headless -0 --data " + world + " --frames 2 " + WithWorld(row.arguments, world), launcher);
  // The whole output is compared, not searched, so a second message, a warning beside the right
  // line or a missing newline at the end fails the row too.
  EXPECT_EQ(run.output, WithWorld(row.line, world) + "\n");
  EXPECT_EQ(run.status, 1);
}

// The last argument names each test after its row instead of its index, giving
// Table/BadInputTest.IsAnsweredByOneLineAndStatus1/ModelMissing and so on. A row can then be
// picked with a filter, and the name stays the same when rows are added above it.
INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInput>& test) { return std::string(test.param.name); });

// The file a refused --record names is the earlier flight, and stays so.
TEST(BadInput, RecordLeavesTheExistingFileAsItWas) {
  // RecordOverExistingFile in the table checks the answer to the same command; this test looks at
  // the file afterwards, which the table cannot express.
  const std::string world = WriteFixtureWorld("record-kept");
  WriteText(world + "/old.rpl", "0 100\n");
  // The result is dropped on purpose here: what counts is the file, whatever the program printed.
  RunSimulator("--headless -0 --data " + world + " --frames 2 --record " + world + "/old.rpl");
  // Comparing the full content catches a file that was emptied on opening as well as one that was
  // overwritten or appended to.
  EXPECT_EQ(ReadFile(world + "/old.rpl"), "0 100\n");
}

// Inputs that look broken but are not refused: a short palette fills the
// colour registers as far as it reaches, a missing or unreadable
// flight-model file leaves the built-in values, and a model file may end
// after its position line.
TEST(BadInput, WhatIsNotAnError) {
  // Like BadInput, but without arguments or an expected line, as the cases share one command and
  // one outcome.
  struct Case {
    // Added to each check's message, because the cases run in one loop and a failure would not
    // show otherwise which of them it was.
    const char* what;
    void (*change)(const std::string& world);
  };
  const Case cases[] = {
      {"short palette", [](const std::string& w) { WriteFile(w + "/qorvan.pal", std::string(10, '\x3f')); }},
      {"empty palette", [](const std::string& w) { WriteFile(w + "/qorvan.pal", ""); }},
      {"no flight-model file", [](const std::string& w) { fs::remove(w + "/TRAINER.FM"); }},
      {"no scale line", [](const std::string& w) { Model(w, kGoodModel); }},
  };
  for (const Case& c : cases) {
    // Every case asks for a world of the same name and so depends on getting it fresh. With an
    // earlier case's d folder still there, its frame-000002.png would satisfy the last check even
    // if this run had dumped nothing.
    const std::string world = WriteFixtureWorld("not-an-error");
    c.change(world);
    // Dumped frames are numbered from 0, so three frames end with frame-000002.png.
    const RunResult run = RunSimulator("--headless -0 --data " + world + " --frames 3 --dump-frames " + world + "/d");
    EXPECT_EQ(run.output, "") << c.what;
    // A run that flies to its last frame is expected to exit with 1 as well, so the status does
    // not set it apart from a refused one. The empty output and the last dumped frame do.
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_TRUE(fs::exists(world + "/d/frame-000002.png")) << c.what;  // it flew all three frames
  }
}

// A model path is a path: ".POL" is appended and ".FM" made from the file's
// own name, whatever dots the folders on its path hold.
TEST(BadInput, AModelPathIsAPath) {
  // Two runs in one world: the first gives a path without an extension, the second one that
  // already ends in ".POL".
  const std::string world = WriteFixtureWorld("model-path");
  // The dot in the folder's name is the point: in "my.models/PLANE" a search for the last dot of
  // the whole path would take ".models/PLANE" for an extension, and ".POL" would not be added.
  fs::create_directory(world + "/my.models");
  // Just the model is copied. PLANE has no flight-model file beside it, which is not an error, so
  // the run still has to print nothing.
  fs::copy_file(world + "/TRAINER.POL", world + "/my.models/PLANE.POL");
  RunResult run = RunSimulator("--headless -0 --data " + world + " --frames 2 my.models/PLANE");
  EXPECT_EQ(run.output, "");
  // The flight-model file beside ./TRAINER.POL is read: here one that cannot be.
  EndlessLink(world + "/TRAINER.FM");
  // Here the extension is given, so ".POL" must not be added a second time, and the path starts
  // with a dot that must not be mistaken for the start of an extension.
  run = RunSimulator("--headless -0 --data " + world + " --frames 2 ./TRAINER.POL");
  // The message shows which name was made: ".POL" replaced by ".FM", with the leading "./" kept.
  // Had the program looked for any other name, it would have found no file and flown on without a
  // word.
  EXPECT_EQ(run.output, "rcsim: ./TRAINER.FM: not a regular file\n");
}

}  // namespace

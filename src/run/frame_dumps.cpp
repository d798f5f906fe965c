/*
 * Saves shown screens as numbered indexed PNGs: the output table's row creates the folder once,
 * then writes one picture per frame, and a failed write ends the program.
 */
#include "run/frame_dumps.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/png_file.h"
#include "run/run.h"

namespace {

void DumpFrame(OpenOutput& dumps, const Run& run, int32_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
  const Platform& platform = run.sim.platform;
  std::string error;
  if (!WriteIndexedPng(dumps.path + name, platform.screen, kScreenWidth, kScreenHeight, platform.colourRegisters,
                       error)) {
    FatalExit("rcsim: " + error + "\n");
  }
}

}  // namespace

// A const at namespace scope is local to its file unless first declared extern, and the output
// table needs this one by name.
extern const OutputKind kFrameDumpOutput;
const OutputKind kFrameDumpOutput = {"dump-frames", OpenFrameDumps, DumpFrame, nullptr, nullptr};

bool OpenFrameDumps(OpenOutput& dumps, std::string& error) {
  std::error_code ec;
  // Judged by ec, since an existing folder also makes the call return false.
  std::filesystem::create_directories(dumps.path, ec);
  if (ec) error = dumps.path + ": cannot create the frame dump folder: " + ec.message();
  return !ec;
}

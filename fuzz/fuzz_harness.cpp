/*
 * Turns fatal exits into C++ exceptions, so that one process can go on to the next input after a
 * refusal. EnterScratchWorld must run first: it sets the folder in which plain file names resolve
 * and installs the handler whose throw RunRefusable catches. A flight is run as one more such
 * reader, its arguments packed behind the void pointer.
 */
#include "fuzz_harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/platform.h"
#include "run/open_run.h"
#include "run/run_loop.h"
#include "support/fixture_world.h"

namespace {

// Carries a refusal from FatalExit back up to RunRefusable. The simulator
// itself never throws; only this harness turns the exit into an unwind.
struct Refusal {
  std::string line;
};

[[noreturn]] void ThrowRefusal(const std::string& line) { throw Refusal{line}; }

struct Flight {
  int frames;
  Replay replay;
};

void Fly(void* context) {
  Flight& flight = *static_cast<Flight*>(context);
  auto run = std::make_unique<Run>();
  run->commandLine.headless = true;
  run->commandLine.frames = flight.frames;
  // The replay is moved out, so a Flight serves one run only.
  run->replay = std::move(flight.replay);
  run->replaying = true;
  std::string error;
  if (!OpenRun(*run, Backend::kHeadless, error)) Refuse(error);
  RunStartUp(*run);
  while (!run->sim.quit) RunFrame(*run);
  RunShutDown(*run);
}

}  // namespace

void EnterScratchWorld() {
  std::filesystem::current_path(WriteFixtureWorld("fuzz"));
  SetFatalHandler(ThrowRefusal);
}

void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  // Truncating keeps the tail of a longer earlier input out of this one.
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void CheckOneLine(const std::string& text, bool endsWithLineFeed) {
  const std::string body =
      endsWithLineFeed && !text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
  // With a line feed asked for, "bad\n" passes (3 + 1 = 4) while "bad" and "\n" fail. Empty text
  // fails either way, which targets use to force an abort.
  const bool oneLine = !body.empty() && body.find_first_of("\r\n") == std::string::npos &&
                       (!endsWithLineFeed || body.size() + 1 == text.size());
  if (!oneLine) {
    std::fprintf(stderr, "refusal is not one line: \"%s\"\n", text.c_str());
    std::abort();
  }
}

bool RunRefusable(void (*reader)(void* context), void* context, std::string* refusal) {
  // Only a Refusal is caught; another exception, such as std::bad_alloc, passes on to the caller.
  try {
    reader(context);
    return true;
  } catch (const Refusal& r) {
    CheckOneLine(r.line, true);
    if (refusal) *refusal = r.line;
    return false;
  }
}

bool FlyScratchWorld(int frames, Replay replay) {
  Flight flight{frames, std::move(replay)};
  return RunRefusable(Fly, &flight);
}

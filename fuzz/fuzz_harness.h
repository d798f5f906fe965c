// What every fuzz target shares: a scratch world folder of its own, the
// fuzzer's bytes written there as a data file, refusals caught instead of
// ending the process, and a short headless flight through the whole
// simulator. A target aborts (and so reports its input) when a refusal is
// not the promised single line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Replay;

// Makes a fresh folder holding a small world that flies (palette, sky and
// mountain pictures, TRAINER.POL and TRAINER.FM) and moves into it. Called
// once per process from LLVMFuzzerInitialize; the folder goes at exit.
void EnterScratchWorld();

// The bytes as the named file of the scratch world.
void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

// Runs reader(context). True when it returned; false when it ended in
// FatalExit, whose line goes to refusal after its form has been checked.
bool RunRefusable(void (*reader)(void* context), void* context, std::string* refusal = nullptr);

// Aborts unless the text is one line that names its problem: not empty, no
// line break inside, and (when asked) ending in a line feed.
void CheckOneLine(const std::string& text, bool endsWithLineFeed);

// Flies TRAINER.POL of the scratch world headless for at most frames
// frames with the keys (and stick readings) of the replay. A refusal during
// start-up is checked and returned as false.
bool FlyScratchWorld(int frames, Replay replay);

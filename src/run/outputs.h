// The table of a run's outputs. Every output (the recording, the telemetry,
// the frame dumps, the sound file) is one row: the option that names its
// path, how it opens, what it writes after each frame is shown and after
// each frame is flown, and how it closes. From the table alone a run makes
// every output's path absolute, keeps two outputs from naming one file and
// an output from naming an input (file_clash.h), opens them in order, writes
// them every frame and closes them at the end; what an output creates is
// removed again when the start fails (output_file.h).
//
// A new output: its option in src/options/command_line.cpp (an entry with
// no apply), its writer in a file of its own defining its OutputKind, and
// one row in kOutputKinds in outputs.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "run/output_file.h"

struct Run;

// An output while the run writes it.
struct OpenOutput {
  std::string path;       // absolute
  OutputFile file;        // a file output's, once opened; a folder output has none
  uint64_t written = 0;   // what the writer counts (the sound file's samples)
  std::string draftPath;  // written under this name until the writer puts it in place at path
};

struct OutputKind {
  const char* option;  // the long option without its dashes, "telemetry"
  bool (*open)(OpenOutput& output, std::string& error);
  void (*afterFrameShown)(OpenOutput& output, const Run& run, int32_t frame);  // nullptr: writes nothing then
  void (*afterFrameFlown)(OpenOutput& output, const Run& run, int32_t frame);  // nullptr: writes nothing then
  void (*close)(OpenOutput& output);                                           // nullptr: the file closed
};

// Every output kind, in the order they open and write.
const std::vector<const OutputKind*>& OutputKinds();

// The outputs of a run, in the table's order: those its command line names.
struct RunOutputFiles {
  std::vector<const OutputKind*> kinds;
  std::vector<OpenOutput> open;  // side by side with kinds
};

// Opens every output the run's command line names; false with a one-line problem.
bool OpenOutputs(Run& run, std::string& error);
void WriteOutputsAfterFrameShown(Run& run, int32_t frame);
void WriteOutputsAfterFrameFlown(Run& run, int32_t frame);
void CloseOutputs(Run& run);

// The file of the output named by option while it is open, else nullptr.
OutputFile* OpenOutputFile(Run& run, const char* option);

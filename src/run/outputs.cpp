/*
 * Drives the outputs named on the command line through a table of function pointers. OpenOutputs
 * fills two parallel vectors in the run, and the later steps walk both by one index, calling a
 * kind's hook where it has one. CloseOutputs resets the vectors, so calls after it find nothing to
 * do.
 */
#include "run/outputs.h"

#include <cstring>

#include "run/run.h"

// Each kind is defined beside its writer.
extern const OutputKind kRecordingOutput;  // replay.cpp
extern const OutputKind kTelemetryOutput;  // telemetry.cpp
extern const OutputKind kFrameDumpOutput;  // frame_dumps.cpp
extern const OutputKind kSoundOutput;      // sound_file.cpp

const std::vector<const OutputKind*>& OutputKinds() {
  static const std::vector<const OutputKind*> kinds = {
      &kRecordingOutput,
      &kTelemetryOutput,
      &kFrameDumpOutput,
      &kSoundOutput,
  };
  return kinds;
}

bool OpenOutputs(Run& run, std::string& error) {
  RunOutputFiles& outputs = run.outputs;
  for (const OutputKind* kind : OutputKinds()) {
    const std::string& path = OutputPath(run.commandLine, kind->option);
    if (path.empty()) continue;
    // Both entries are pushed before the open is tried, so the vectors keep equal lengths even
    // when it fails.
    outputs.kinds.push_back(kind);
    outputs.open.push_back(OpenOutput{path, {}, 0, {}});
    if (!kind->open(outputs.open.back(), error)) return false;
  }
  return true;
}

void WriteOutputsAfterFrameShown(Run& run, int32_t frame) {
  RunOutputFiles& outputs = run.outputs;
  for (size_t i = 0; i < outputs.kinds.size(); ++i) {
    if (outputs.kinds[i]->afterFrameShown) outputs.kinds[i]->afterFrameShown(outputs.open[i], run, frame);
  }
}

void WriteOutputsAfterFrameFlown(Run& run, int32_t frame) {
  RunOutputFiles& outputs = run.outputs;
  for (size_t i = 0; i < outputs.kinds.size(); ++i) {
    if (outputs.kinds[i]->afterFrameFlown) outputs.kinds[i]->afterFrameFlown(outputs.open[i], run, frame);
  }
}

void CloseOutputs(Run& run) {
  RunOutputFiles& outputs = run.outputs;
  for (size_t i = 0; i < outputs.kinds.size(); ++i) {
    OpenOutput& output = outputs.open[i];
    // A close hook takes over the whole closing, the file included. Without one, a file that never
    // opened is skipped.
    if (outputs.kinds[i]->close) outputs.kinds[i]->close(output);
    else if (output.file.file) CloseOutput(output.file);
  }
  outputs = RunOutputFiles{};
}

// The pointer leads into outputs.open, so it must not be kept past CloseOutputs.
OutputFile* OpenOutputFile(Run& run, const char* option) {
  RunOutputFiles& outputs = run.outputs;
  for (size_t i = 0; i < outputs.kinds.size(); ++i) {
    if (std::strcmp(outputs.kinds[i]->option, option) == 0 && outputs.open[i].file.file) return &outputs.open[i].file;
  }
  return nullptr;
}

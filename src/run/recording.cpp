/*
 * Writes a replay as text while the flight runs: a first line on opening, then a line for each
 * frame that had keys, and port lines with eight stick values. Key lines come from the table's
 * hook after a frame is flown, port lines from direct calls.
 */
#include "run/recording.h"

#include "run/run.h"

namespace {

// Ends a line its caller has begun; the values stand in the order ParseReading in replay.cpp reads
// them.
void WriteReading(OutputFile& output, const GamePortReading& r) {
  PrintOutput(output, " %d %d %d %d %d %d %d %d\n", r.Joy1X, r.Joy1Y, r.Joy2X, r.Joy2Y, r.Joy1Button1, r.Joy1Button2,
              r.Joy2Button1, r.Joy2Button2);
  FlushOutput(output);
}

void RecordFrameKeys(OpenOutput& recording, const Run& run, int32_t frame) {
  RecordKeys(recording.file, frame, run.sim.keysThisFrame);
}

}  // namespace

// A const object is local to its file unless declared extern first, and outputs.cpp links to this
// one.
extern const OutputKind kRecordingOutput;
const OutputKind kRecordingOutput = {"record", OpenRecording, nullptr, RecordFrameKeys, nullptr};

bool OpenRecording(OpenOutput& recording, std::string& error) {
  if (!CreateOutputFile(recording.path, "the record file", Existing::kRefuse, recording.file, error)) return false;
  WriteOutput(recording.file, std::string(kRecordingFirstLine) + "\n");
  FlushOutput(recording.file);
  return true;
}

void RecordKeys(OutputFile& recording, int32_t frame, const std::vector<uint8_t>& codes) {
  // The replay parser refuses a key line without codes.
  if (codes.empty()) return;
  std::string line = std::to_string(frame);
  for (uint8_t code : codes) line.append(" ").append(std::to_string(code));
  WriteOutput(recording, line.append("\n"));
  FlushOutput(recording);
}

void RecordCalibrationReading(OutputFile& recording, const GamePortReading& reading) {
  WriteOutput(recording, "port cal");
  WriteReading(recording, reading);
}

void RecordFrameReading(OutputFile& recording, int32_t frame, const GamePortReading& reading) {
  PrintOutput(recording, "port %d", frame);
  WriteReading(recording, reading);
}

// --record: a replay of the running flight (the format is in replay.h). An
// output of the run (outputs.h): kRecordingOutput. Never overwrites an
// existing file; each line is handed to the system as it is written, so a
// run that is killed keeps its flight up to that frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/game_port.h"
#include "run/outputs.h"

bool OpenRecording(OpenOutput& recording, std::string& error);
void RecordKeys(OutputFile& recording, int32_t frame, const std::vector<uint8_t>& codes);
void RecordCalibrationReading(OutputFile& recording, const GamePortReading& reading);
void RecordFrameReading(OutputFile& recording, int32_t frame, const GamePortReading& reading);

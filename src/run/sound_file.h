// --sound-out: the flight's sound as a WAV file (16-bit PCM, mono, 44100 Hz),
// written frame by frame through the checked writer of every output; the
// header's sizes are filled in when the flight ends. An output of the run
// (outputs.h): kSoundOutput.
#pragma once

#include <cstdint>

#include "run/outputs.h"

// Never overwrites an existing file.
bool OpenSoundFile(OpenOutput& sound, std::string& error);

// A WAV file holds at most 2^31 - 1 samples (13.5 hours); samples beyond are not written.
void WriteSoundSamples(OpenOutput& sound, const int16_t* samples, int count);

// Fills in the header and closes the file.
void CloseSoundFile(OpenOutput& sound);

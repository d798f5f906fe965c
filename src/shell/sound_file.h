// --sound-out: the flight's sound as a WAV file (16-bit PCM, mono, 44100 Hz),
// written frame by frame through the checked writer of every output; the
// header's sizes are filled in when the flight ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/output_file.h"

struct SoundFile {
  OutputFile output;
  uint32_t samples = 0;
};

// Never overwrites an existing file.
bool OpenSoundFile(const std::string& fileName, SoundFile& sound, std::string& error);

// A WAV file holds at most 2^31 - 1 samples (13.5 hours); samples beyond are not written.
void WriteSoundSamples(SoundFile& sound, const int16_t* samples, int count);

// Fills in the header and closes the file.
void CloseSoundFile(SoundFile& sound);

// --sound-out: the flight's sound as a WAV file (16-bit PCM, mono, 44100 Hz),
// written frame by frame; the header's sizes are filled in when the flight ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct SoundFile {
  FILE* file = nullptr;
  std::string name;
  uint32_t samples = 0;
  int writeError = 0;  // errno of the first write that failed, 0 while all is well
};

// Never overwrites an existing file.
bool OpenSoundFile(const std::string& fileName, SoundFile& sound, std::string& error);

// A WAV file holds at most 2^31 - 1 samples (13.5 hours); samples beyond are not written.
void WriteSoundSamples(SoundFile& sound, const int16_t* samples, int count);

// Fills in the header and closes the file; false with "FILE: problem" when
// any write failed.
bool CloseSoundFile(SoundFile& sound, std::string& error);

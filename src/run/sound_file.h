// --sound-out: the flight's sound as a WAV file (16-bit PCM, 44100 Hz, stereo
// or with --mono one channel), written frame by frame through the checked
// writer of every output. The header's sizes are filled in whenever the run
// ends in a way the program sees (the flight's end, a failed write of any
// output, a fatal error, a stop signal), and about once a second while it
// records, after the samples so far are flushed: even a killed run leaves a
// file whose header covers what reached the disk. A file that would grow past
// what a WAV header can count (4 GiB, 6 h 45 min of stereo) stops recording
// there with one line, whole and valid, and the flight goes on. An output of
// the run (outputs.h): kSoundOutput.
#pragma once

#include <cstdint>

#include "run/outputs.h"

// Never overwrites an existing file.
bool OpenSoundFile(OpenOutput& sound, std::string& error);

// count sample frames of channels (interleaved); past what the file can hold, nothing more is written.
void WriteSoundSamples(OpenOutput& sound, const int16_t* samples, int count, int channels);

// Fills in the header and closes the file.
void CloseSoundFile(OpenOutput& sound);

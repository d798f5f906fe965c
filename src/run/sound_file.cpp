#include "run/sound_file.h"

#include <vector>

#include "run/run.h"
#include "sound/sound_clock.h"
#include "sound/wav_format.h"

namespace {

constexpr uint32_t kMaxWavSamples = 0x7FFFFFFFu;

void WriteFrameSound(OpenOutput& sound, const Run& run, int32_t) {
  WriteSoundSamples(sound, run.sound.samples.data(), static_cast<int>(run.sound.samples.size()));
}

}  // namespace

extern const OutputKind kSoundOutput;
const OutputKind kSoundOutput = {"sound-out", OpenSoundFile, nullptr, WriteFrameSound, CloseSoundFile};

bool OpenSoundFile(OpenOutput& sound, std::string& error) {
  // Never overwrite: a flight's sound cannot be heard again without its recording.
  if (!CreateOutputFile(sound.path, "the sound file", Existing::kRefuse, sound.file, error)) return false;
  const auto header = WavHeader(0, 1, kSoundSampleRate);
  WriteOutputBytes(sound.file, header.data(), header.size());
  return true;
}

void WriteSoundSamples(OpenOutput& sound, const int16_t* samples, int count) {
  if (!sound.file.file || count <= 0) return;
  const uint64_t room = kMaxWavSamples - sound.written;
  const uint64_t taken = static_cast<uint64_t>(count) < room ? static_cast<uint64_t>(count) : room;
  std::vector<uint8_t> bytes(static_cast<size_t>(taken) * 2u);
  AppendWavSamples(samples, static_cast<int>(taken), bytes.data());
  WriteOutputBytes(sound.file, bytes.data(), bytes.size());
  sound.written += taken;
}

void CloseSoundFile(OpenOutput& sound) {
  if (!sound.file.file) return;
  const auto header = WavHeader(static_cast<uint32_t>(sound.written), 1, kSoundSampleRate);
  RewindOutput(sound.file);
  WriteOutputBytes(sound.file, header.data(), header.size());
  CloseOutput(sound.file);
}

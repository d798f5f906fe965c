/*
 * Writes the sound in three steps: opening puts down a header that claims no samples, each write
 * appends samples and counts them, and closing goes back to replace the header with one holding
 * the final count.
 */
#include "shell/sound_file.h"

#include <vector>

#include "sound/sound_clock.h"
#include "sound/wav_format.h"

namespace {

constexpr uint32_t kMaxWavSamples = 0x7FFFFFFFu;

}  // namespace

bool OpenSoundFile(const std::string& fileName, SoundFile& sound, std::string& error) {
  // Never overwrite: a flight's sound cannot be heard again without its recording.
  if (!CreateOutputFile(fileName, "the sound file", Existing::kRefuse, sound.output, error)) return false;
  const auto header = WavHeader(0, 1, kSoundSampleRate);
  WriteOutputBytes(sound.output, header.data(), header.size());
  return true;
}

void WriteSoundSamples(SoundFile& sound, const int16_t* samples, int count) {
  if (!sound.output.file || count <= 0) return;
  // The count never passes the limit, so this subtraction cannot wrap. With 10 samples of room and
  // 735 offered, 10 are written and the rest dropped.
  const uint32_t room = kMaxWavSamples - sound.samples;
  const uint32_t taken = static_cast<uint32_t>(count) < room ? static_cast<uint32_t>(count) : room;
  std::vector<uint8_t> bytes(taken * 2u);
  AppendWavSamples(samples, static_cast<int>(taken), bytes.data());
  WriteOutputBytes(sound.output, bytes.data(), bytes.size());
  sound.samples += taken;
}

// The new header must be as long as the first, or it would overwrite samples.
void CloseSoundFile(SoundFile& sound) {
  if (!sound.output.file) return;
  const auto header = WavHeader(sound.samples, 1, kSoundSampleRate);
  RewindOutput(sound.output);
  WriteOutputBytes(sound.output, header.data(), header.size());
  CloseOutput(sound.output);
}

#include "shell/sound_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "sound/sound_clock.h"
#include "sound/wav_format.h"

namespace {

constexpr uint32_t kMaxWavSamples = 0x7FFFFFFFu;

void Write(SoundFile& sound, const uint8_t* bytes, size_t count) {
  if (sound.writeError != 0) return;
  errno = 0;
  if (std::fwrite(bytes, 1, count, sound.file) != count) sound.writeError = errno ? errno : EIO;
}

}  // namespace

bool OpenSoundFile(const std::string& fileName, SoundFile& sound, std::string& error) {
  sound.file = std::fopen(fileName.c_str(), "wbx");  // "x": never overwrite an earlier recording
  if (!sound.file) {
    error = fileName + (errno == EEXIST ? ": already exists; remove it or choose another name"
                                        : ": cannot create the sound file: " + std::string(std::strerror(errno)));
    return false;
  }
  sound.name = fileName;
  const auto header = WavHeader(0, 1, kSoundSampleRate);
  Write(sound, header.data(), header.size());
  return true;
}

void WriteSoundSamples(SoundFile& sound, const int16_t* samples, int count) {
  if (!sound.file || count <= 0) return;
  const uint32_t room = kMaxWavSamples - sound.samples;
  const uint32_t taken = static_cast<uint32_t>(count) < room ? static_cast<uint32_t>(count) : room;
  std::vector<uint8_t> bytes(taken * 2u);
  AppendWavSamples(samples, static_cast<int>(taken), bytes.data());
  Write(sound, bytes.data(), bytes.size());
  sound.samples += taken;
}

bool CloseSoundFile(SoundFile& sound, std::string& error) {
  if (!sound.file) return true;
  const auto header = WavHeader(sound.samples, 1, kSoundSampleRate);
  if (std::fseek(sound.file, 0, SEEK_SET) != 0 && sound.writeError == 0) sound.writeError = errno;
  Write(sound, header.data(), header.size());
  if (std::fclose(sound.file) != 0 && sound.writeError == 0) sound.writeError = errno ? errno : EIO;
  sound.file = nullptr;
  if (sound.writeError == 0) return true;
  error = sound.name + ": cannot write the sound file: " + std::strerror(sound.writeError);
  return false;
}

#include "run/sound_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "run/run.h"
#include "sound/sound_clock.h"
#include "sound/wav_format.h"

namespace {

constexpr uint64_t kHeaderEvery = kSoundSampleRate;  // sample frames between the header's updates

// The sound files open in this process, for the header's update at exit:
// never destroyed, as the exit handler still needs them.
struct OpenSound {
  std::FILE* file;
  int channels;
};

std::vector<OpenSound>& OpenSounds() {
  static auto* sounds = new std::vector<OpenSound>;
  return *sounds;
}

OpenSound* Find(std::FILE* file) {
  for (OpenSound& s : OpenSounds()) {
    if (s.file == file) return &s;
  }
  return nullptr;
}

// The header for what the file holds on the disk, written in place without
// moving the stream (what is still buffered is not counted). Best effort: it
// is also called on the way out of a failing run.
void WriteHeaderForWhatIsOnDisk(std::FILE* file, int channels) {
  struct stat status {};
  const int fd = fileno(file);
  if (fstat(fd, &status) != 0 || status.st_size < kWavHeaderBytes) return;
  const auto frames = static_cast<uint64_t>(status.st_size - kWavHeaderBytes) / (2u * static_cast<uint64_t>(channels));
  const auto header = WavHeader(frames, channels, kSoundSampleRate);
  const ssize_t written = pwrite(fd, header.data(), header.size(), 0);
  (void)written;  // a header that cannot be written now is written again at the next update or the end
}

// Whatever ends the run through exit (a failed write of any output, a fatal
// line, a stop signal's Esc), the sound files' headers cover their samples.
void FinishOpenSounds() {
  for (const OpenSound& s : OpenSounds()) {
    std::fflush(s.file);
    WriteHeaderForWhatIsOnDisk(s.file, s.channels);
  }
}

void WriteFrameSound(OpenOutput& sound, const Run& run, int32_t) {
  const int channels = run.sound.output.channels;
  WriteSoundSamples(sound, run.sound.samples.data(), static_cast<int>(run.sound.samples.size()) / channels, channels);
}

}  // namespace

extern const OutputKind kSoundOutput;
const OutputKind kSoundOutput = {"sound-out", OpenSoundFile, nullptr, WriteFrameSound, CloseSoundFile};

bool OpenSoundFile(OpenOutput& sound, std::string& error) {
  // Never overwrite: a flight's sound cannot be heard again without its recording.
  if (!CreateOutputFile(sound.path, "the sound file", Existing::kRefuse, sound.file, error)) return false;
  const auto header = WavHeader(0, 2, kSoundSampleRate);
  WriteOutputBytes(sound.file, header.data(), header.size());
  static const bool finishArranged = std::atexit(FinishOpenSounds) == 0;
  if (finishArranged) OpenSounds().push_back({sound.file.file, 2});
  return true;
}

void WriteSoundSamples(OpenOutput& sound, const int16_t* samples, int count, int channels) {
  if (!sound.file.file || count <= 0) return;
  OpenSound* open = Find(sound.file.file);
  if (open) open->channels = channels;
  const uint64_t most = MaxWavFrames(channels);
  if (sound.written >= most) return;
  const uint64_t taken = std::min(static_cast<uint64_t>(count), most - sound.written);
  std::vector<uint8_t> bytes(static_cast<size_t>(taken * 2u * static_cast<uint64_t>(channels)));
  AppendWavSamples(samples, static_cast<int>(taken) * channels, bytes.data());
  WriteOutputBytes(sound.file, bytes.data(), bytes.size());
  const uint64_t before = sound.written;
  sound.written += taken;
  if (sound.written == most) {
    std::printf(
        "rcsim: %s: the sound file is full (a WAV file holds 4 GiB); its recording ends here, the flight goes on\n",
        sound.file.name.c_str());
    std::fflush(stdout);
  }
  if (sound.written / kHeaderEvery != before / kHeaderEvery || sound.written == most) {
    FlushOutput(sound.file);
    WriteHeaderForWhatIsOnDisk(sound.file.file, channels);
  }
}

void CloseSoundFile(OpenOutput& sound) {
  if (!sound.file.file) return;
  std::vector<OpenSound>& open = OpenSounds();
  const OpenSound* s = Find(sound.file.file);
  const int channels = s ? s->channels : 2;
  if (s) open.erase(open.begin() + (s - open.data()));
  const auto header = WavHeader(sound.written, channels, kSoundSampleRate);
  RewindOutput(sound.file);
  WriteOutputBytes(sound.file, header.data(), header.size());
  CloseOutput(sound.file);
}

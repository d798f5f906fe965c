// The sound file's writer at the edge of what a WAV header can count, by
// calling it (a file of that size takes 6 h 45 min to record).
#include "run/sound_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound/wav_format.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

uint32_t U32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

TEST(SoundFile, StopsWithOneLineWhereTheHeaderWouldWrap) {
  const ScratchFolder scratch("rcsim-sound-file");
  for (int channels : {1, 2}) {
    OpenOutput sound;
    sound.path = scratch / ("edge-" + std::to_string(channels) + ".wav");
    std::string error;
    ASSERT_TRUE(OpenSoundFile(sound, error)) << error;
    const uint64_t most = MaxWavFrames(channels);
    sound.written = most - 10;  // as if the flight had run that long
    const std::vector<int16_t> samples(static_cast<size_t>(40 * channels), 7);
    testing::internal::CaptureStdout();
    WriteSoundSamples(sound, samples.data(), 4, channels);
    WriteSoundSamples(sound, samples.data(), 40, channels);  // 6 of these fit
    WriteSoundSamples(sound, samples.data(), 40, channels);  // none
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sound.written, most) << channels;
    EXPECT_EQ(said,
              "rcsim: " + sound.path +
                  ": the sound file is full (a WAV file holds 4 GiB); its recording ends here, the flight goes on\n");
    CloseSoundFile(sound);
    const std::string bytes = ReadFile(sound.path);
    EXPECT_EQ(bytes.size(), 44u + 10u * 2u * static_cast<unsigned>(channels));  // what was written: the last ten
    const uint64_t dataBytes = most * 2u * static_cast<uint64_t>(channels);
    EXPECT_EQ(U32(bytes, 40), dataBytes) << channels;
    EXPECT_EQ(U32(bytes, 4), 36u + dataBytes) << channels << ": the RIFF size wrapped";
    EXPECT_EQ(bytes[22], channels);
  }
}

}  // namespace

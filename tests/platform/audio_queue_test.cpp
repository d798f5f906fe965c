// The audio queue between the frames and the device: what it plays when the
// frames come on time, late, too fast, and when muted. A click is a jump
// between two samples far larger than the tone's own steepest step.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio_queue.h"

namespace {

constexpr int kFrame = 1470;                           // a frame's samples at 30 frames a second
constexpr int kCallback = 441;                         // what the device takes at a time
constexpr uint32_t kLimit = 3 * kFrame + kAudioPrime;  // three frames and the start's share: above kAudioLimit
constexpr int kToneSteepest = 182;                     // the test tone's largest step: 4 * 10000 * 200 Hz / 44100

// A 200 Hz triangle of amplitude 10000, sample n of it.
int16_t Tone(int64_t n) {
  const int64_t period = 44100 / 200, t = n % period;
  const int64_t rise = t < period / 2 ? t : period - t;
  return static_cast<int16_t>(rise * 40000 / period - 10000);
}

struct Listening {
  std::unique_ptr<AudioQueue> queue = std::make_unique<AudioQueue>();
  int frameSamples = kFrame;
  int64_t made = 0;  // tone samples queued so far
  std::vector<int16_t> heard;
  uint32_t mostQueued = 0;

  void Frame() {
    std::vector<int16_t> samples(static_cast<size_t>(frameSamples));
    for (int16_t& s : samples) s = Tone(made++);
    QueueSamples(*queue, samples.data(), frameSamples, 1);
    mostQueued = std::max(mostQueued, QueuedSamples(*queue));
  }
  void Callback() {  // the left ear's; the right must hear the same
    int16_t out[2 * kCallback];
    DrainAudioQueue(*queue, out, kCallback);
    for (int i = 0; i < kCallback; ++i) {
      heard.push_back(out[2 * i]);
      bothEarsAlike = bothEarsAlike && out[2 * i] == out[2 * i + 1];
    }
  }
  bool bothEarsAlike = true;
  // So many callbacks, a frame coming every so many hundredths of a callback (0: none).
  void Play(int callbacks, int frameEveryHundredths) {
    for (int c = 0; c < callbacks; ++c) {
      clock += 100;
      while (frameEveryHundredths > 0 && clock >= nextFrame) {
        Frame();
        nextFrame += frameEveryHundredths;
      }
      Callback();
    }
  }
  int64_t clock = 0, nextFrame = 0;
};

int LargestJump(const std::vector<int16_t>& s, size_t from) {
  int largest = 0;
  for (size_t i = from + 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
  return largest;
}

constexpr int kOnTime = kFrame * 100 / kCallback;  // a frame every 3.33 callbacks

TEST(AudioQueue, OnTimeFramesPlayUntouchedBehindAShortStart) {
  Listening run;
  run.Play(300, kOnTime);
  // Silence until the queue holds enough, then the tone itself, sample for sample.
  size_t start = 0;
  while (start < run.heard.size() && run.heard[start] == 0) ++start;
  EXPECT_LT(start, 44100u / 10);
  const size_t fadeEnd = start + kAudioFade;
  for (size_t i = fadeEnd; i < run.heard.size(); ++i)
    ASSERT_EQ(run.heard[i], Tone(static_cast<int64_t>(i - start + 1))) << i;
  EXPECT_LE(LargestJump(run.heard, 0), kToneSteepest * 2);
  EXPECT_LE(run.mostQueued, kAudioLimit + kFrame);  // on time, under 100 ms with the device's own 10 ms
  EXPECT_TRUE(run.bothEarsAlike);
}

TEST(AudioQueue, StereoFramesKeepTheirEarsApart) {
  auto queue = std::make_unique<AudioQueue>();
  std::vector<int16_t> frame(2 * kFrame);
  for (int i = 0; i < kFrame; ++i)
    frame[2 * static_cast<size_t>(i)] = 1000, frame[2 * static_cast<size_t>(i) + 1] = -3000;
  for (int f = 0; f < 3; ++f) QueueSamples(*queue, frame.data(), kFrame, 2);
  std::vector<int16_t> out(2 * kFrame);
  DrainAudioQueue(*queue, out.data(), kFrame);
  EXPECT_EQ(out[2 * kFrame - 2], 1000);
  EXPECT_EQ(out[2 * kFrame - 1], -3000);
}

TEST(AudioQueue, AStallHoldsTheToneAndPicksUpWithoutAClick) {
  Listening run;
  run.Play(60, kOnTime);
  run.Play(80, 0);  // 0.8 s without a frame
  const size_t stalled = run.heard.size();
  run.Play(60, kOnTime);
  EXPECT_LE(LargestJump(run.heard, 0), kToneSteepest * 2);
  // The held tone goes on for a while before it dies away.
  const size_t stallStart = stalled - 80 * kCallback;
  int early = 0, late = 0;
  for (size_t i = stallStart; i < stallStart + 2000; ++i)
    early = std::max(early, std::abs(static_cast<int>(run.heard[i])));
  for (size_t i = stalled - 2000; i < stalled; ++i) late = std::max(late, std::abs(static_cast<int>(run.heard[i])));
  EXPECT_GT(early, 5000);
  EXPECT_LT(late, early / 4);
}

TEST(AudioQueue, FramesTooFastLoseTheirOldestAudioWithoutAClick) {
  Listening run;
  run.Play(400, kOnTime / 2);  // twice the device's pace
  EXPECT_LE(run.mostQueued, kLimit + kFrame);
  EXPECT_LE(LargestJump(run.heard, 0), kToneSteepest * 2);
}

TEST(AudioQueue, FramesQueuedBeforeTheFirstDrainKeepAShortQueue) {
  Listening run;
  for (int f = 0; f < 200; ++f) run.Frame();  // the device has not started yet
  EXPECT_LE(run.mostQueued, kLimit);
  run.Play(100, kOnTime);
  EXPECT_LE(run.mostQueued, kLimit + kFrame);
  EXPECT_LE(LargestJump(run.heard, 0), kToneSteepest * 2);
}

TEST(AudioQueue, EveryPaceDownToOneFrameASecondIsHeardWholeAndWithoutAClick) {
  // Frames come at the pace, a little early or late each (up to 10 ms), as a
  // busy frame loop gives them; the device drains at its own steady pace.
  for (int fps : {1, 2, 5, 7, 30}) {
    Listening run;
    run.frameSamples = 44100 / fps;
    const int64_t period = 44100LL * 100 / fps / kCallback;  // hundredths of a callback between frames
    uint32_t jitter = 12345;
    for (int f = 0; f < 8 + fps; ++f) {
      jitter = jitter * 1103515245u + 12345u;
      const int64_t due = f * period + static_cast<int64_t>(jitter >> 16) % 200 - 100;
      while (run.clock < due) {
        run.clock += 100;
        run.Callback();
      }
      run.Frame();
    }
    run.Play(44100 / kCallback / fps + 10, 0);
    EXPECT_LE(LargestJump(run.heard, 0), kToneSteepest * 2) << fps;
    EXPECT_EQ(run.queue->played + QueuedSamples(*run.queue), static_cast<uint32_t>(run.made))
        << fps << ": fresh audio was dropped";
    EXPECT_EQ(QueuedSamples(*run.queue), 0u) << fps;
  }
}

TEST(AudioQueue, ACrossfadeAfterAStallHoldsOnlyAudioPlayedBeforeIt) {
  // A steady level before the stall and its opposite after: while the two are
  // mixed, the held part must come from the level before, however far back in
  // the history the hold had wandered when the fresh audio arrived.
  constexpr int kLevel = 8000;
  for (int stall = 1000; stall < 4000; stall += 37) {
    auto queue = std::make_unique<AudioQueue>();
    std::vector<int16_t> frame(kFrame, kLevel);
    std::vector<int16_t> out(2 * kFrame);
    for (int f = 0; f < 4; ++f) {
      QueueSamples(*queue, frame.data(), kFrame, 1);
      DrainAudioQueue(*queue, out.data(), kFrame);
    }
    DrainAudioQueue(*queue, out.data(), kFrame);  // the last of the level, then the hold begins
    std::vector<int16_t> held(2 * static_cast<size_t>(stall));
    DrainAudioQueue(*queue, held.data(), stall);
    std::fill(frame.begin(), frame.end(), static_cast<int16_t>(-kLevel));
    QueueSamples(*queue, frame.data(), kFrame, 1);
    QueueSamples(*queue, frame.data(), kFrame, 1);
    DrainAudioQueue(*queue, out.data(), kFrame);
    for (int k = 0; k < kAudioFade; ++k) {
      // k samples into the fade the fresh audio weighs k / kAudioFade; the held part is never below 0.
      ASSERT_GE(out[2 * static_cast<size_t>(k)], -kLevel * (k + 1) / kAudioFade - 1)
          << "stall " << stall << " at " << k;
    }
  }
}

TEST(AudioQueue, MuteFadesOutAndBackIn) {
  Listening run;
  run.Play(60, kOnTime);
  MuteAudioQueue(*run.queue, true);
  run.Play(10, kOnTime);
  const size_t muted = run.heard.size();
  for (size_t i = muted - 2 * kCallback; i < muted; ++i) ASSERT_EQ(run.heard[i], 0) << i;
  MuteAudioQueue(*run.queue, false);
  run.Play(10, kOnTime);
  EXPECT_LE(LargestJump(run.heard, 0), kToneSteepest * 2);
  EXPECT_NE(run.heard.back(), 0);
}

}  // namespace

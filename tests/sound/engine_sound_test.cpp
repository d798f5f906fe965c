// The synthesiser on short scripted flights: pitch over the throttle,
// loudness and colour over distance, Doppler, crash, rumble and volume.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "sound/engine_sound.h"
#include "sound/sound_analysis.h"
#include "sound/sound_clock.h"

namespace {

constexpr int kFrame = 1470;  // samples of a frame at 30 frames a second

// A scripted flight: the state of each frame, from a function of the frame number.
Samples Render(int frames, const std::function<SoundFrame(int)>& script, int volume = 100) {
  EngineSound sound;
  Samples out(static_cast<size_t>(frames) * kFrame);
  for (int f = 0; f < frames; ++f)
    SynthesiseFrame(sound, script(f), volume, &out[static_cast<size_t>(f) * kFrame], kFrame);
  return out;
}

SoundFrame Still(int16_t throttle, bool electric, double distance = 500.0) {
  SoundFrame frame;
  frame.throttle = throttle;
  frame.electric = electric;
  frame.aircraft[0] = distance;
  frame.aircraft[1] = 150.0;  // level with the eye
  return frame;
}

size_t At(int frame) { return static_cast<size_t>(frame) * kFrame; }

// Pitch of a held throttle once the engine has spooled up.
double HeldPitch(int16_t throttle, bool electric, double airspeed = 0.0) {
  const Samples s = Render(24, [&](int) {
    SoundFrame frame = Still(throttle, electric);
    frame.airspeed = airspeed;
    return frame;
  });
  return Fundamental(s, At(16), At(24));
}

TEST(EngineSound, PitchRisesWithTheThrottleWithinItsRange) {
  struct Engine {
    bool electric;
    double idleHz, fullHz;
    double (*curve)(double);  // of the throttle's share of 200
  };
  const Engine engines[] = {{false, 45.0, 245.0, [](double t) { return std::sqrt(t); }},
                            {true, 70.0, 350.0, [](double t) { return t; }}};
  for (const Engine& engine : engines) {
    double previous = 0.0;
    for (int16_t throttle = 0; throttle <= 200; throttle += 25) {
      const double hz = HeldPitch(throttle, engine.electric);
      const double expected = engine.idleHz + (engine.fullHz - engine.idleHz) * engine.curve(throttle / 200.0);
      EXPECT_NEAR(hz, expected, expected * 0.03) << "electric " << engine.electric << " throttle " << throttle;
      EXPECT_GT(hz, previous) << "electric " << engine.electric << " throttle " << throttle;
      previous = hz;
    }
  }
}

TEST(EngineSound, WrappedThrottleIsHeldToIdleAndFull) {
  EXPECT_NEAR(HeldPitch(-5, false), 45.0, 45.0 * 0.03);  // 65531 wrapped round
  EXPECT_NEAR(HeldPitch(30000, false), 245.0, 245.0 * 0.03);
}

TEST(EngineSound, AirspeedUnloadsThePropeller) {
  const double still = HeldPitch(100, false, 0.0);
  EXPECT_NEAR(HeldPitch(100, false, 15.0) / still, 1.05, 0.01);
  EXPECT_NEAR(HeldPitch(100, false, 30.0) / still, 1.10, 0.01);
  EXPECT_NEAR(HeldPitch(100, false, 300.0) / still, 1.10, 0.01);  // no more than 10 %
}

TEST(EngineSound, FarAwayIsQuieterAndDarker) {
  for (bool electric : {false, true}) {
    const Samples nearby = Render(12, [&](int) { return Still(100, electric, 300.0); });
    const Samples far = Render(12, [&](int) { return Still(100, electric, 3000.0); });
    EXPECT_GE(Rms(nearby, At(6), At(12)), 4.0 * Rms(far, At(6), At(12))) << electric;
    EXPECT_LT(Brightness(far, At(6), At(12)), 0.8 * Brightness(nearby, At(6), At(12))) << electric;
  }
}

TEST(EngineSound, ApproachIsHigherThanRecessionByTheDopplerRatio) {
  // A straight pass at 100 units a frame (30 m/s), 200 units in front of the pilot.
  const double step = 100.0;
  auto place = [&](int f) { return -6000.0 + step * f; };
  const Samples s = Render(121, [&](int f) {
    SoundFrame frame = Still(120, false);
    frame.airspeed = step;
    frame.aircraft[0] = place(f);
    frame.aircraft[2] = -200.0;
    return frame;
  });
  // The closing speed over the frames measured, from the geometry itself.
  auto closing = [&](int f) {
    auto distance = [&](int g) { return std::hypot(place(g), 200.0); };
    return (distance(f) - distance(f - 1)) * 30.0;
  };
  const double approach = Fundamental(s, At(20), At(30));    // 4000 to 3000 units before the pilot
  const double recession = Fundamental(s, At(90), At(100));  // 3000 to 4000 after
  const double expected = (kSpeedOfSound + closing(95)) / (kSpeedOfSound + closing(25));
  EXPECT_NEAR((approach / recession - 1.0) / (expected - 1.0), 1.0, 0.1);
}

TEST(EngineSound, CrashThudsThenTheEngineIsDeadUntilAnIReset) {
  // Flying near at throttle 100; frame 10 crashes, 11 is the reset after it with the
  // position cleared, then the aircraft stands at its start until i in frame 40.
  const Samples s = Render(50, [](int f) {
    SoundFrame frame = Still(f < 11 ? 100 : 0, false, 400.0);
    frame.crashed = f == 10;
    frame.resetStep = f == 11 || f == 40;
    if (f == 11) frame.aircraft[0] = 0.0;
    return frame;
  });
  const double flying = Rms(s, At(5), At(10));
  int peak = 0;
  for (size_t i = At(10); i < At(14); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  EXPECT_GT(peak, 2.0 * flying);  // the thud stands out of the engine's sound
  for (size_t i = At(32); i < At(40); ++i) ASSERT_EQ(s[i], 0) << "sample " << i;  // the engine is dead
  EXPECT_GT(Rms(s, At(42), At(50)), 0.3 * flying);         // ... and runs again after the i reset,
  EXPECT_NEAR(Fundamental(s, At(42), At(50)), 45.0, 2.0);  // at idle
}

TEST(EngineSound, AnIResetInFlightBringsTheEngineBackToIdle) {
  const Samples s = Render(22, [](int f) {
    SoundFrame frame = Still(200, false);
    frame.resetStep = f == 15;
    return frame;
  });
  EXPECT_NEAR(Fundamental(s, At(10), At(15)), 245.0, 245.0 * 0.03);
  EXPECT_LT(Fundamental(s, At(15), At(17)), 160.0);  // spooling up again from idle
}

TEST(EngineSound, WheelsRumbleOnTheGroundWithSpeed) {
  // A dead engine (after a crash) leaves only the wheels to hear.
  auto roll = [](bool onGround, double airspeed) {
    const Samples s = Render(20, [&](int f) {
      SoundFrame frame = Still(0, false);
      frame.crashed = f == 0;
      frame.onGround = onGround;
      frame.airspeed = airspeed;
      return frame;
    });
    return Rms(s, At(14), At(20));
  };
  EXPECT_EQ(roll(true, 0.0), 0.0);
  EXPECT_EQ(roll(false, 10.0), 0.0);
  EXPECT_GT(roll(true, 5.0), 20.0);
  EXPECT_GT(roll(true, 15.0), 1.5 * roll(true, 5.0));
}

TEST(EngineSound, VolumeScalesEverySample) {
  auto script = [](int) { return Still(80, true, 300.0); };
  const Samples full = Render(4, script, 100);
  for (int volume : {0, 50, 100}) {
    const Samples s = Render(4, script, volume);
    // The volume goes into the parts' whole-number levels: within 1 %, and the
    // rounding of each input of the distance filter's short average.
    for (size_t i = 0; i < s.size(); ++i) {
      ASSERT_NEAR(s[i], full[i] * volume / 100, 8 + std::abs(full[i]) / 100) << volume << " " << i;
    }
  }
}

TEST(EngineSound, ScriptedFlightGivesTheSameSamplesOnEveryBuild) {
  // A flight through every part of the sound: rotors and engine, distance, a pass,
  // ground roll, crash and restart. The checksum was taken from this synthesiser;
  // change it only with a deliberate change of the sound.
  auto script = [](int f) {
    SoundFrame frame = Still(static_cast<int16_t>(f * 7), f >= 30, 200.0 + 60.0 * f);
    frame.airspeed = f % 13;
    frame.onGround = f < 8;
    frame.crashed = f == 20;
    frame.resetStep = f == 21 || f == 25;
    frame.aircraft[2] = -50.0 * f;
    return frame;
  };
  const Samples s = Render(40, script);
  EXPECT_EQ(s, Render(40, script));
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the sample bytes
  for (int16_t v : s) {
    for (int shift : {0, 8}) hash = (hash ^ ((static_cast<uint16_t>(v) >> shift) & 0xFFu)) * 1099511628211ull;
  }
  EXPECT_EQ(hash, 0xe739f0f9fd0bb25bu) << std::hex << hash;
}

TEST(SoundClock, FramesShareOutTheSecondWithoutLosingASample) {
  struct Case {
    int fps, first;
  };
  for (const Case c : {Case{30, 1470}, Case{0, 1470}, Case{60, 735}, Case{7, 6300}, Case{1000, 44}}) {
    EXPECT_EQ(SoundSamplesInFrame(0, c.fps), c.first) << c.fps;
    const int frames = c.fps > 0 ? c.fps : kUnpacedSoundFps;
    int64_t total = 0;
    for (int f = 0; f < 3 * frames; ++f) total += SoundSamplesInFrame(f, c.fps);
    EXPECT_EQ(total, 3 * kSoundSampleRate) << c.fps;
  }
}

}  // namespace

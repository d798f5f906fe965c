// The synthesiser on short scripted flights: pitch over the throttle and
// its spool, loudness, colour, delay and placement over distance and
// bearing, Doppler, rotors, crash, rumble, the field and the volume; and
// its oscillators' aliasing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "sound/band_limited.h"
#include "sound/engine_sound.h"
#include "sound/sound_analysis.h"
#include "sound/sound_clock.h"

namespace {

constexpr int kFrame = 1470;  // samples of a frame at 30 frames a second

// A scripted flight: the state of each frame, from a function of the frame
// number, heard in mono unless told.
Samples Render(int frames, const std::function<SoundFrame(int)>& script, SoundOutput output = {100, 1}) {
  EngineSound sound;
  const auto width = static_cast<size_t>(kFrame * output.channels);
  Samples out(static_cast<size_t>(frames) * width);
  for (int f = 0; f < frames; ++f)
    SynthesiseFrame(sound, script(f), output, &out[static_cast<size_t>(f) * width], kFrame);
  return out;
}

// The aircraft alone: the flight less the same flight with the aircraft out of
// hearing, which leaves the field's bed (the same noise in both) behind.
Samples Aircraft(int frames, const std::function<SoundFrame(int)>& script, SoundOutput output = {100, 1}) {
  const Samples all = Render(frames, script, output);
  const Samples field = Render(
      frames,
      [&](int f) {
        SoundFrame frame = script(f);
        frame.aircraft[0] = 1e12;
        return frame;
      },
      output);
  Samples alone(all.size());
  for (size_t i = 0; i < all.size(); ++i) alone[i] = static_cast<int16_t>(all[i] - field[i]);
  return alone;
}

// One channel of an interleaved stereo render.
Samples Channel(const Samples& stereo, int channel) {
  Samples one(stereo.size() / 2);
  for (size_t i = 0; i < one.size(); ++i) one[i] = stereo[2 * i + static_cast<size_t>(channel)];
  return one;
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
  if (!electric) return Fundamental(s, At(16), At(24));
  // The rotors' tone is the strongest line (their shaft rates are beneath it, not quite in tune).
  const std::vector<double> db = SpectrumDb(s, At(16) - 4096, 8192);
  size_t best = 1;
  for (size_t i = 1; i < db.size(); ++i) best = db[i] > db[best] ? i : best;
  return static_cast<double>(best) * 44100.0 / 8192.0;
}

TEST(EngineSound, PitchRisesWithTheThrottleWithinItsRange) {
  struct Engine {
    bool electric;
    double idleHz, fullHz;
    double (*curve)(double);  // of the throttle's share of 200
  };
  // Both in proportion to the throttle: the first steps off idle are small ones.
  // The rotors are heard at their blade pass, twice their shaft rate.
  const Engine engines[] = {{false, 45.0, 245.0, [](double t) { return t; }},
                            {true, 140.0, 700.0, [](double t) { return t; }}};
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
    const Samples nearby = Aircraft(12, [&](int) { return Still(100, electric, 300.0); });
    const Samples far = Aircraft(12, [&](int) { return Still(100, electric, 3000.0); });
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

TEST(EngineSound, CrashCrunchesThenOnlyTheFieldIsHeardUntilAnIReset) {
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
  EXPECT_GT(Rms(s, At(10), At(13)), 1.5 * flying);  // the crash stands out of the engine's sound ...
  EXPECT_GT(Brightness(s, At(10), At(13)), 1.5 * Brightness(s, At(5), At(10)));  // ... as a crunch, not a boom
  const double field = Rms(s, At(32), At(40));  // the engine is dead: the wind alone, quiet but not silence
  EXPECT_GT(field, 20.0);
  EXPECT_LT(field, 0.05 * flying);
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

TEST(EngineSound, WheelsRumbleOnTheGroundWithSpeedAndNothingBelowHearing) {
  // A dead engine (after a crash) leaves only the wheels and the field to hear.
  auto roll = [](bool onGround, double airspeed) {
    return Render(120, [&](int f) {
      SoundFrame frame = Still(0, false);
      frame.crashed = f == 0;
      frame.onGround = onGround;
      frame.airspeed = airspeed;
      return frame;
    });
  };
  const Samples field = roll(false, 0.0);
  const double quiet = Rms(field, At(60), At(66));  // long after the crash
  EXPECT_NEAR(Rms(roll(true, 0.0), At(60), At(66)), quiet, 1.0);
  EXPECT_NEAR(Rms(roll(false, 10.0), At(60), At(66)), quiet, 1.0);
  const Samples slow = roll(true, 5.0), fast = roll(true, 15.0);
  EXPECT_GT(Rms(slow, At(60), At(66)), 2.0 * quiet);
  EXPECT_GT(Rms(fast, At(60), At(66)), 1.5 * Rms(slow, At(60), At(66)));
  // The rumble alone (the field's samples taken away), its energy below 20 Hz against the rest.
  std::vector<float> rumble(65536);
  for (size_t i = 0; i < rumble.size(); ++i) rumble[i] = static_cast<float>(fast[At(50) + i] - field[At(50) + i]);
  const std::vector<double> db = SpectrumDb(rumble);
  double below = 0.0, all = 0.0;
  for (size_t i = 1; i < db.size(); ++i) {
    const double power = std::pow(10.0, db[i] / 10.0);
    all += power;
    if (static_cast<double>(i) * kSoundSampleRate / 65536.0 < 20.0) below += power;
  }
  EXPECT_LT(below / all, 0.01);
}

TEST(EngineSound, VolumeIsHeardAsLoudness) {
  auto script = [](int) { return Still(80, true, 300.0); };
  const Samples full = Render(4, script);
  for (int volume : {0, 10, 50, 100}) {
    const Samples s = Render(4, script, {volume, 1});
    const double gain = std::pow(volume / 100.0, 1.5);  // 50 about half as loud: -9 dB
    for (size_t i = 0; i < s.size(); ++i) ASSERT_NEAR(s[i], full[i] * gain, 1.5) << volume << " " << i;
  }
}

TEST(EngineSound, TheRpmFollowsTheThrottleWithTheEnginesOwnLag) {
  // A step from idle to full and back; the time to cover 63 % of it is the time constant.
  struct Case {
    bool electric;
    double up, down;  // seconds
  };
  for (const Case c : {Case{false, 0.35, 0.7}, Case{true, 0.06, 0.09}}) {
    // Frames of 300 a second, to time the lag finely.
    EngineSound sound;
    Samples samples(kFrame / 10);
    std::vector<double> hz;
    for (int f = 0; f < 1500; ++f) {
      SynthesiseFrame(sound, Still(f < 1 || f >= 750 ? 0 : 200, c.electric), {100, 1}, samples.data(), kFrame / 10);
      hz.push_back(sound.shaftHz[0]);
    }
    auto seconds = [&](int from, double share) {
      const double start = hz[static_cast<size_t>(from - 1)], end = from == 1 ? hz[749] : hz.back();
      int f = from;
      while (std::abs(hz[static_cast<size_t>(f)] - start) < share * std::abs(end - start)) ++f;
      return (f - from + 1) / 300.0;
    };
    EXPECT_NEAR(seconds(1, 0.632), c.up, c.up * 0.1) << c.electric;
    EXPECT_NEAR(seconds(750, 0.632), c.down, c.down * 0.1) << c.electric;
  }
}

TEST(EngineSound, GlowIdleIsIrregularAndFullThrottleSteady) {
  // The pitch over windows of a few cycles each: it wanders at idle, not at full throttle.
  auto spread = [](int16_t throttle) {
    const Samples s = Render(60, [&](int) { return Still(throttle, false); });
    std::vector<double> pitches;
    for (size_t at = At(10); at + 4000 < At(60); at += 4000) pitches.push_back(Fundamental(s, at, at + 4000));
    double mean = 0.0, square = 0.0;
    for (double p : pitches) mean += p / static_cast<double>(pitches.size());
    for (double p : pitches) square += (p - mean) * (p - mean) / static_cast<double>(pitches.size());
    return std::sqrt(square) / mean;
  };
  EXPECT_GT(spread(0), 0.005);
  EXPECT_LT(spread(200), 0.001);
}

TEST(EngineSound, OscillatorsKeepAliasingSixtyDecibelsDown) {
  // 269.5 Hz: full throttle, the propeller fully unloaded. Everything off the
  // harmonic grid (farther than the window's main lobe from every harmonic)
  // is aliasing.
  const double hz = 269.5;
  const uint32_t step = static_cast<uint32_t>(hz * 4294967296.0 / 44100.0);
  struct Wave {
    const char* name;
    float (*at)(uint32_t, uint32_t);
  };
  const Wave waves[] = {{"glow", GlowTone}, {"saw", BandLimitedSaw}};
  for (const Wave& wave : waves) {
    std::vector<float> v(65536);
    uint32_t phase = 0;
    for (float& x : v) x = wave.at(phase += step, step);
    const std::vector<double> db = SpectrumDb(v);
    const double binHz = 44100.0 / 65536.0;
    double fundamental = PeakDb(db, hz), worst = -1e9, worstHz = 0.0;
    for (size_t i = 1; i < db.size(); ++i) {
      const double f = static_cast<double>(i) * binHz;
      const double harmonic = std::round(f / hz) * hz;
      if (std::abs(f - harmonic) <= 8 * binHz) continue;
      if (db[i] > worst) worst = db[i], worstHz = f;
    }
    EXPECT_LT(worst, fundamental - 60.0) << wave.name << ": " << worstHz << " Hz at " << worst - fundamental << " dB";
  }
}

TEST(EngineSound, QuadcopterBladePassLeadsAndTheRotorsAnswerTheSticks) {
  auto spectrum = [](double roll, double yaw) {
    const Samples s = Render(60, [&](int) {
      SoundFrame frame = Still(100, true);
      frame.roll = roll;
      frame.yaw = yaw;
      return frame;
    });
    return SpectrumDb(s, At(10), 65536);
  };
  const double shaft = 70.0 + 280.0 * 0.5;  // throttle 100
  const std::vector<double> level = spectrum(0.0, 0.0);
  EXPECT_GT(PeakDb(level, 2 * shaft, 40), PeakDb(level, shaft, 40) + 8.0);         // blade pass over the shaft rate
  EXPECT_GT(PeakDb(level, 14 * shaft, 300), PeakDb(level, 2 * shaft, 40) - 40.0);  // the motors' whine is heard
  // A full roll or yaw: two rotors 12 % faster, two slower; the blade pass splits.
  for (const auto& [roll, yaw] : {std::pair{1.0, 0.0}, std::pair{0.0, -1.0}}) {
    const std::vector<double> split = spectrum(roll, yaw);
    EXPECT_GT(PeakDb(split, 2 * shaft * 1.12, 20), PeakDb(level, 2 * shaft * 1.12, 20) + 15.0) << roll << yaw;
    EXPECT_GT(PeakDb(split, 2 * shaft * 0.88, 20), PeakDb(level, 2 * shaft * 0.88, 20) + 15.0) << roll << yaw;
  }
}

TEST(EngineSound, TheAircraftIsPlacedByItsBearingFromTheViewsCentre) {
  // The view looks along +z; its right is +x. The aircraft 30 m out, at bearings
  // left, ahead and right.
  auto ears = [](double x) {
    auto script = [&](int) {
      SoundFrame frame = Still(150, false);
      frame.aircraft[0] = x;
      frame.aircraft[2] = 3000.0;
      return frame;
    };
    const Samples s = Aircraft(20, script, {100, 2});
    return std::pair{Rms(Channel(s, 0), At(8), At(20)), Rms(Channel(s, 1), At(8), At(20))};
  };
  const auto [leftOfLeft, rightOfLeft] = ears(-2000.0);
  const auto [leftAhead, rightAhead] = ears(0.0);
  const auto [leftOfRight, rightOfRight] = ears(2000.0);
  EXPECT_GT(rightOfRight, 1.5 * leftOfRight);
  EXPECT_GT(leftOfLeft, 1.5 * rightOfLeft);
  EXPECT_NEAR(leftAhead / rightAhead, 1.0, 0.1);
}

TEST(EngineSound, SoundArrivesLateByItsDistanceOverTheSpeedOfSound) {
  // The aircraft alone: the same flight with the aircraft out of hearing gives the field's samples.
  for (double distance : {3430.0, 10290.0, 30000.0}) {
    auto at = [](double d) { return Render(40, [&](int) { return Still(200, false, d); }); };
    const Samples s = at(distance), field = at(1e9);
    size_t onset = 0;
    while (onset < s.size() && std::abs(s[onset] - field[onset]) <= 2) ++onset;
    EXPECT_NEAR(static_cast<double>(onset), distance / kSpeedOfSound * 44100.0, 44.0) << distance;  // within 1 ms
  }
}

TEST(EngineSound, LouderAndBrighterFromTheFront) {
  auto heard = [](double noseZ) {
    const Samples s = Aircraft(20, [&](int) {
      SoundFrame frame = Still(150, false, 2000.0);
      frame.aircraft[0] = 0.0;
      frame.aircraft[2] = 2000.0;
      frame.nose[2] = noseZ;  // toward the pilot (-1) or away (1)
      return frame;
    });
    return std::pair{Rms(s, At(8), At(20)), Brightness(s, At(8), At(20))};
  };
  const auto [frontLevel, frontColour] = heard(-1.0);
  const auto [backLevel, backColour] = heard(1.0);
  EXPECT_GT(frontLevel, 1.3 * backLevel);
  EXPECT_GT(frontColour, 1.1 * backColour);
}

TEST(EngineSound, ScriptedFlightGivesTheSameSamplesOnEveryBuild) {
  // A flight through every part of the sound: rotors and engine, the sticks,
  // distance, bearing and heading, a pass, ground roll, crash and restart, in stereo. The checksum was taken from this
  // synthesiser; change it only with a deliberate change of the sound.
  auto script = [](int f) {
    SoundFrame frame = Still(static_cast<int16_t>(f * 7), f >= 30, 200.0 + 60.0 * f);
    frame.airspeed = f % 13;
    frame.onGround = f < 8;
    frame.crashed = f == 20;
    frame.resetStep = f == 21 || f == 25;
    frame.aircraft[2] = -50.0 * f;
    frame.roll = (f % 5) / 4.0 - 0.5;
    frame.yaw = (f % 3) - 1.0;
    frame.nose[0] = f % 2 ? 0.6 : -0.6;
    frame.nose[2] = 0.8;
    return frame;
  };
  const Samples s = Render(40, script, {100, 2});
  EXPECT_EQ(s, Render(40, script, {100, 2}));
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over the sample bytes
  for (int16_t v : s) {
    for (int shift : {0, 8}) hash = (hash ^ ((static_cast<uint16_t>(v) >> shift) & 0xFFu)) * 1099511628211ull;
  }
  EXPECT_EQ(hash, 0x1b2905fb16aee3f9u) << std::hex << hash;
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

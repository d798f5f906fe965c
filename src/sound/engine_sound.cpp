#include "sound/engine_sound.h"

#include <cmath>

#include "sound/sound_clock.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPhaseSteps = 4294967296.0;  // one turn of a 32-bit phase

// Glow engine: fundamental and loudness over the throttle, propeller unloading.
constexpr double kGlowIdleHz = 45.0;        // about 2700 rpm, one firing a turn
constexpr double kGlowFullHz = 245.0;       // about 14700 rpm at throttle 200
constexpr double kUnloadGain = 0.10;        // up to 10 % more rpm ...
constexpr double kUnloadAirspeed = 30.0;    // ... at 30 units a frame
constexpr double kGlowIdleLoudness = 0.35;  // idle is about 9 dB below full throttle

// Rotors: rotor frequency and loudness over the throttle, each rotor's detune.
constexpr double kRotorIdleHz = 70.0;
constexpr double kRotorFullHz = 350.0;
constexpr double kRotorIdleLoudness = 0.2;
constexpr uint32_t kRotorDetune[4] = {65536, 66257, 64815, 67043};  // 1.000, 1.011, 0.989, 1.023 of 65536

constexpr double kSpoolSamples = 3300.0;  // the engine's rpm follows the throttle with about 75 ms lag

// Loudest level of each part (of 32768): together they stay below full scale,
// so nothing clips at any volume.
constexpr double kEngineFull = 12288.0;
constexpr double kRumbleFull = 4096.0;
constexpr double kThudFull = 14336.0;

constexpr double kRumbleFullAirspeed = 20.0;
constexpr int kLongestAverage = 16;  // the heard ring's size
constexpr double kThudLowHz = 40.0;

constexpr uint32_t kGlowDuty = 1288490189u;  // 0.3 of a turn: the firing pulse
constexpr uint32_t kBladeDuty = 429496730u;  // 0.1 of a turn: the blade-pass click
constexpr int32_t kThudEnd = 1 << 20;        // the thud's envelope below this is silence

uint32_t PhaseStep(double hz) { return static_cast<uint32_t>(hz * kPhaseSteps / kSoundSampleRate); }

// A coefficient of a one-pole low-pass, of 32768, for the cutoff in Hz.
int32_t OnePole(double hz) {
  const double w = kTwoPi * hz / kSoundSampleRate;
  return static_cast<int32_t>(w / (1.0 + w) * 32768.0);
}

// A value that moves in equal steps from one frame's end value to the next's,
// taken at the end of each block of samples (one division a frame, not a block).
struct Glide {
  int64_t from, slope;  // slope: the change a sample, times 65536
  Glide(int64_t start, int64_t end, int count) : from(start), slope((end - start) * 65536 / count) {}
  int64_t At(int done) const { return from + ((slope * done) >> 16); }
};

// What stays the same over a block of samples.
struct BlockControls {
  uint32_t step;        // phase step of the heard fundamental
  int32_t engineLevel;  // of 32768, distance included
  int32_t rumbleLevel;
};

constexpr int kBlock = 64;  // samples between updates of the controls (1.5 ms)

int32_t Triangle(uint32_t phase) {
  const int32_t t = static_cast<int32_t>(phase >> 16);
  return (t < 32768 ? t : 65535 - t) * 2 - 32767;
}

int32_t Saw(uint32_t phase) { return static_cast<int32_t>(phase) >> 16; }

// One sample of the glow engine's voice, within +-32767.
// The glow engine's voice: a pulse while the cylinder fires (0.3 of a turn),
// the propeller's second harmonic, and exhaust noise while firing. Its parts'
// weights (24, 5 and 3 of 32) are taken with the loudness once a block.
struct GlowMix {
  int32_t firing, resting;  // the pulse: 0.7 and -0.3 of full, no steady offset
  int32_t saw, exhaust;
};

GlowMix GlowMixAt(int32_t level) {
  return {22937 * 24 / 32 * level, -9830 * 24 / 32 * level, 5 * level / 32, 3 * level / 32};
}

// One sample of the glow engine at the mix's loudness; exhaust is the noise
// heard while the cylinder fires.
int32_t GlowSample(const GlowMix& mix, uint32_t phase, bool firing, int32_t exhaust) {
  const int32_t saw = Saw(phase << 1) * mix.saw;
  return ((firing ? mix.firing + exhaust * mix.exhaust : mix.resting) + saw) >> 15;
}

// One sample of the four rotors and their blade pass, within +-32767.
int32_t RotorVoice(const uint32_t phases[4], uint32_t bladePhase, int32_t noise) {
  const int32_t rotors = Triangle(phases[0]) + Triangle(phases[1]) + Triangle(phases[2]) + Triangle(phases[3]);
  const int32_t blade = bladePhase < kBladeDuty ? 29490 : -3277;
  return (rotors * 5 + blade * 8 + noise * 3) >> 5;
}

double Clamp(double value, double low, double high) { return value < low ? low : (value > high ? high : value); }

double DistanceToEye(const SoundFrame& frame) {
  const double dx = frame.aircraft[0] - frame.eye[0];
  const double dy = frame.aircraft[1] - frame.eye[1];
  const double dz = frame.aircraft[2] - frame.eye[2];
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  return distance < 1e9 ? distance : 1e9;  // a runaway flight is simply far away (NaN included)
}

// The pitch factor of the aircraft's motion toward or away from the pilot.
double DopplerFactor(EngineSound& sound, double distance, int count, bool jumped) {
  const double previous = sound.previousDistance;
  sound.previousDistance = distance;
  if (jumped) sound.dopplerHold = 2;  // the reset frame and the next one move the aircraft by a jump
  if (sound.dopplerHold > 0) {
    --sound.dopplerHold;
    return 1.0;
  }
  if (previous < 0.0) return 1.0;
  const double seconds = static_cast<double>(count) / kSoundSampleRate;
  const double closing = Clamp((distance - previous) / seconds, -0.5 * kSpeedOfSound, 0.5 * kSpeedOfSound);
  return kSpeedOfSound / (kSpeedOfSound + closing);
}

// The engine's own fundamental and loudness for this frame's throttle and airspeed.
void EngineTarget(const SoundFrame& frame, double& hz, double& loudness) {
  const double throttle = Clamp(frame.throttle, 0.0, 200.0) / 200.0;
  if (frame.electric) {
    hz = kRotorIdleHz + (kRotorFullHz - kRotorIdleHz) * throttle;
    loudness = kRotorIdleLoudness + (1.0 - kRotorIdleLoudness) * throttle;
    return;
  }
  const double airspeed = frame.airspeed > 0.0 ? Clamp(frame.airspeed, 0.0, kUnloadAirspeed) : 0.0;
  const double opening = std::sqrt(throttle);  // rpm and loudness come quickly off idle
  hz = (kGlowIdleHz + (kGlowFullHz - kGlowIdleHz) * opening) * (1.0 + kUnloadGain * airspeed / kUnloadAirspeed);
  loudness = kGlowIdleLoudness + (1.0 - kGlowIdleLoudness) * opening;
}

// Crash, reset and restart: what they do to the engine and the thud.
void HandleEvents(EngineSound& sound, const SoundFrame& frame, double gain) {
  if (frame.resetStep && !sound.crashPending) {  // an i reset: the engine restarts at idle
    sound.engineDead = false;
    sound.frequency = frame.electric ? kRotorIdleHz : kGlowIdleHz;
  }
  if (frame.crashed) {
    sound.engineDead = true;
    sound.thudEnvelope = 1 << 30;
    sound.thudClick = 1 << 30;
    sound.thudLevel = static_cast<int32_t>(gain * kThudFull);
  }
  sound.crashPending = frame.crashed;
}

int32_t ThudSample(EngineSound& sound, int32_t noise, int32_t level) {
  const int32_t envelope = sound.thudEnvelope >> 15;
  const int32_t click = sound.thudClick >> 15;
  // A low tone that falls from 80 to 40 Hz as it dies away, under a short burst of noise.
  const uint32_t low = PhaseStep(kThudLowHz);
  sound.thudPhase += low + static_cast<uint32_t>((static_cast<int64_t>(low) * envelope) >> 15);
  const int32_t body = (Triangle(sound.thudPhase) * envelope) >> 15;
  const int32_t burst = (noise * click) >> 15;
  sound.thudEnvelope -= sound.thudEnvelope >> 11;  // about 46 ms to fall by e, 0.3 s in all
  sound.thudClick -= sound.thudClick >> 8;         // about 6 ms
  return static_cast<int32_t>((static_cast<int64_t>((body * 3 + burst) >> 2) * level) >> 15);
}

// A new whole length for the distance filter's average: its sum taken afresh.
void SetHeardLength(EngineSound& sound, int length) {
  if (length == sound.heardLength) return;
  sound.heardLength = length;
  sound.heardSum = 0;
  for (int k = 1; k <= length; ++k)
    sound.heardSum += sound.heardInputs[(sound.heardAt - static_cast<uint32_t>(k)) % kLongestAverage];
}

int32_t RumbleSample(EngineSound& sound, int32_t noise, int32_t coefficient, int32_t level) {
  int32_t* f = sound.rumbleFilter;
  f[0] += (coefficient * (noise - f[0])) >> 15;
  f[1] += (coefficient * (f[0] - f[1])) >> 15;
  int32_t boosted = f[1] * 6;  // the filtered noise is much quieter than the raw
  boosted = boosted > 32767 ? 32767 : (boosted < -32767 ? -32767 : boosted);
  return (boosted * level) >> 15;
}

// One block of samples: the engine's voice, the rumble when there is one,
// the thud, all through the distance filter, at the volume's gain.
template <bool kElectric, bool kRumble, bool kThud>
void RenderBlock(EngineSound& sound, BlockControls c, int32_t rumbleFilter, int64_t scale, int16_t* out, int n) {
  // The volume and the distance filter's 1 / length go into the levels, so that
  // the average's sum is the sample heard.
  auto scaled = [scale](int64_t level) { return static_cast<int32_t>((level * scale) >> 31); };
  c.engineLevel = scaled(c.engineLevel);
  c.rumbleLevel = scaled(c.rumbleLevel);
  const int32_t thudLevel = scaled(sound.thudLevel);
  // The state that changes every sample is held in locals, so that it stays in registers.
  Noise noise = sound.noise;
  uint32_t phase[4] = {sound.rotorPhase[0], sound.rotorPhase[1], sound.rotorPhase[2], sound.rotorPhase[3]};
  uint32_t blade = sound.bladePhase;
  uint32_t steps[4] = {c.step, c.step, c.step, c.step};
  if constexpr (kElectric) {
    for (int r = 0; r < 4; ++r)
      steps[r] = static_cast<uint32_t>((static_cast<uint64_t>(c.step) * kRotorDetune[r]) >> 16);
  }
  // The distance filter: a running average of the last length inputs. Its
  // only chain from sample to sample is one addition.
  int32_t* const inputs = sound.heardInputs;
  const uint32_t length = static_cast<uint32_t>(sound.heardLength);
  const int32_t fraction = sound.heardFraction;
  uint32_t at = sound.heardAt;
  int32_t sum = sound.heardSum;
  const GlowMix glow = GlowMixAt(c.engineLevel);
  for (int i = 0; i < n; ++i) {
    // The glow engine alone draws noise only while it fires; everything else every sample.
    constexpr bool kHissEverySample = kElectric || kRumble || kThud;
    int32_t hiss = 0;
    if constexpr (kHissEverySample) hiss = NextNoise(noise);
    int32_t mixed;
    if constexpr (kElectric) {
      for (int r = 0; r < 4; ++r) phase[r] += steps[r];
      blade += c.step * 2u;
      mixed = (RotorVoice(phase, blade, hiss) * c.engineLevel) >> 15;
    } else {
      phase[0] += c.step;
      const bool firing = phase[0] < kGlowDuty;
      if constexpr (!kHissEverySample) hiss = firing ? NextNoise(noise) : 0;
      mixed = GlowSample(glow, phase[0], firing, hiss);
    }
    if constexpr (kRumble) mixed += RumbleSample(sound, hiss, rumbleFilter, c.rumbleLevel);
    if constexpr (kThud) mixed += ThudSample(sound, hiss, thudLevel);
    const int32_t leaving = inputs[(at - length) % kLongestAverage];
    sum += mixed - leaving;
    inputs[at++ % kLongestAverage] = mixed;
    out[i] = static_cast<int16_t>(sum + ((leaving * fraction) >> 16));
  }
  sound.heardAt = at;
  sound.heardSum = sum;
  sound.noise = noise;
  for (int r = 0; r < 4; ++r) sound.rotorPhase[r] = phase[r];
  sound.bladePhase = blade;
}

// RenderBlock for each mix of parts: rotors (4), rumble (2), thud (1).
using BlockRenderer = void (*)(EngineSound&, BlockControls, int32_t, int64_t, int16_t*, int);
constexpr BlockRenderer kRenderBlock[8] = {
    RenderBlock<false, false, false>, RenderBlock<false, false, true>, RenderBlock<false, true, false>,
    RenderBlock<false, true, true>,   RenderBlock<true, false, false>, RenderBlock<true, false, true>,
    RenderBlock<true, true, false>,   RenderBlock<true, true, true>,
};

}  // namespace

void SynthesiseFrame(EngineSound& sound, const SoundFrame& frame, int volume, int16_t* samples, int count) {
  if (count <= 0) return;
  const double distance = DistanceToEye(frame);
  const double nearness = distance > kNearDistance ? kNearDistance / distance : 1.0;
  const double doppler = DopplerFactor(sound, distance, count, frame.resetStep);
  HandleEvents(sound, frame, nearness);

  double targetHz = 0.0;
  double loudness = 0.0;
  EngineTarget(frame, targetHz, loudness);
  const bool first = sound.frequency < 0.0;
  if (first) sound.frequency = targetHz;
  else sound.frequency += (targetHz - sound.frequency) * Clamp(count / kSpoolSamples, 0.0, 1.0);
  if (sound.engineDead) loudness = 0.0;

  const uint32_t increment = PhaseStep(sound.frequency * doppler);
  const auto engineLevel = static_cast<int32_t>(loudness * nearness * kEngineFull);
  const double airspeed = frame.airspeed > 0.0 ? Clamp(frame.airspeed, 0.0, kRumbleFullAirspeed) : 0.0;
  const auto rumbleLevel =
      frame.onGround ? static_cast<int32_t>(airspeed / kRumbleFullAirspeed * nearness * kRumbleFull) : 0;
  const int32_t rumbleFilter = OnePole(60.0 + 12.0 * airspeed);  // a deeper rumble when slow
  // A length with a fraction, so that the filter closes smoothly as the aircraft goes away.
  const auto length =
      static_cast<int32_t>(Clamp(2.0 * std::sqrt(distance / kNearDistance), 1.0, kLongestAverage - 1.0) * 65536.0);
  SetHeardLength(sound, length >> 16);
  sound.heardFraction = length & 0xFFFF;
  if (first) {
    sound.increment = increment;
  }

  const auto gain = static_cast<int64_t>(volume < 0 ? 0 : (volume > 100 ? 100 : volume)) * 32767 / 100;
  const int64_t scale = gain * 65536 * 65536 / length;  // the volume, over the filter's length
  const bool rumbling = rumbleLevel > 0 || sound.rumbleLevel > 0;
  const Glide step(sound.increment, increment, count);
  const Glide engine(sound.engineLevel, engineLevel, count);
  const Glide rumble(sound.rumbleLevel, rumbleLevel, count);
  for (int done = 0; done < count;) {
    const int n = count - done < kBlock ? count - done : kBlock;
    done += n;
    const BlockControls controls{static_cast<uint32_t>(step.At(done)), static_cast<int32_t>(engine.At(done)),
                                 static_cast<int32_t>(rumble.At(done))};
    const int parts = (frame.electric ? 4 : 0) + (rumbling ? 2 : 0) + (sound.thudEnvelope >= kThudEnd ? 1 : 0);
    kRenderBlock[parts](sound, controls, rumbleFilter, scale, samples + (done - n), n);
  }
  sound.increment = increment;
  sound.engineLevel = engineLevel;
  sound.rumbleLevel = rumbleLevel;
}

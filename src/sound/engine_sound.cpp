#include "sound/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "sound/band_limited.h"
#include "sound/sound_clock.h"

namespace {

constexpr double kPhaseSteps = 4294967296.0;  // one turn of a 32-bit phase
constexpr double kTwoPi = 6.283185307179586;
constexpr float kNoiseUnit = 1.0f / 32768.0f;

// Glow engine: fundamental and loudness over the throttle, propeller unloading, spool.
constexpr double kGlowIdleHz = 45.0;        // about 2700 rpm, one firing a turn
constexpr double kGlowFullHz = 245.0;       // about 14700 rpm at throttle 200
constexpr double kUnloadGain = 0.10;        // up to 10 % more rpm ...
constexpr double kUnloadAirspeed = 30.0;    // ... at 30 units a frame
constexpr double kGlowIdleLoudness = 0.35;  // idle is about 9 dB below full throttle
constexpr double kGlowSpoolUp = 0.35;       // seconds: the time constant of the rpm rising ...
constexpr double kGlowSpoolDown = 0.7;      // ... and falling, the propeller's inertia against the engine's torque
constexpr float kIdleIrregularity = 0.05f;  // at idle a firing cycle is up to 5 % long or short; none from 40 %
constexpr uint32_t kGlowDuty = 614u << 21;  // 614 / 2048 of a turn, as the tone's table: the firing pulse

// Rotors: shaft rate and loudness over the throttle, the sticks' differential, spool.
constexpr double kRotorIdleHz = 70.0;
constexpr double kRotorFullHz = 350.0;
constexpr double kRotorIdleLoudness = 0.2;
constexpr double kRotorDifferential = 0.12;  // a full stick speeds its rotors up by 12 % and slows the others
constexpr double kRotorSpoolUp = 0.06;
constexpr double kRotorSpoolDown = 0.09;
constexpr double kRotorDetune[4] = {1.000, 1.011, 0.989, 1.023};  // no two motors run quite alike
// Front left, front right, rear right, rear left: which way each answers roll, pitch and yaw.
constexpr double kRotorRoll[4] = {1.0, -1.0, -1.0, 1.0};
constexpr double kRotorPitch[4] = {-1.0, -1.0, 1.0, 1.0};
constexpr double kRotorYaw[4] = {-1.0, 1.0, -1.0, 1.0};
constexpr uint32_t kWhinePoles = 7;  // the motors' pole pairs: the whine is seven times the shaft rate

// Loudest level of each part, of full scale: together they stay below it, so
// nothing clips at any volume.
constexpr float kEngineFull = 0.36f;
constexpr float kRumbleFull = 0.10f;
constexpr float kCrashFull = 0.5f;
constexpr float kBedFull = 0.011f;

constexpr double kRumbleFullAirspeed = 20.0;
constexpr float kRumbleHighPole = 0.0043f;  // about 30 Hz: the rumble's high-pass, two poles
constexpr double kCrashBodyHz = 35.0;       // the crash's body falls toward this, from twice it
constexpr double kLongestDelay = kSoundDelayRing - kMaxSoundSamplesPerFrame - 2;  // a frame's reading stays in the ring

constexpr int kBlock = 64;  // samples between updates of the controls (1.5 ms)

double Clamp(double value, double low, double high) { return value < low ? low : (value > high ? high : value); }

uint32_t PhaseStep(double hz) {
  return static_cast<uint32_t>(Clamp(hz, 0.0, 20000.0) * kPhaseSteps / kSoundSampleRate);
}

// A one-pole low-pass's coefficient for the cutoff in Hz (the bilinear-free form w / (1 + w)).
float OnePole(double hz) {
  const double w = kTwoPi * hz / kSoundSampleRate;
  return static_cast<float>(w / (1.0 + w));
}

// How far a first-order lag of time constant seconds moves toward its target in count samples:
// 1 - e^-x, x the count over the time constant, by its (2, 2) Pade form, which keeps to exact arithmetic.
double LagShare(int count, double seconds) {
  const double x = count / (seconds * kSoundSampleRate);
  return x / (1.0 + x / 2.0 + x * x / 12.0);
}

// A sample held to full scale.
float Held(float v) { return std::min(32767.0f, std::max(-32767.0f, v)); }

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A value that moves in equal steps over the frame from its last end value to this one's.
struct Ramp {
  float from, slope;
  Ramp(float start, float end, int count) : from(start), slope((end - start) / static_cast<float>(count)) {}
  float At(int done) const { return from + slope * static_cast<float>(done); }
};

// The volume heard as loudness: the gain (volume / 100)^1.5, 0 silent.
float VolumeGain(int volume) {
  const double v = Clamp(volume, 0.0, 100.0) / 100.0;
  return static_cast<float>(v * std::sqrt(v));
}

// Where the sound comes from and how it travels to the pilot this frame.
struct Heard {
  double distance = 0.0;
  double nearness = 1.0;     // the level with distance, 1 within kNearDistance
  double facing = 0.0;       // the cosine between the aircraft's nose and the pilot's direction
  double exhaustSide = 0.0;  // the same for its right
  double bearing = 0.0;      // the pilot's right, -1 to 1: how far right of the view's centre
};

Heard HearFrom(const SoundFrame& frame) {
  Heard h;
  double toEye[3], toAircraft[3];
  for (int i = 0; i < 3; ++i) {
    toAircraft[i] = frame.aircraft[i] - frame.eye[i];
    toEye[i] = -toAircraft[i];
  }
  const double distance = std::sqrt(Dot(toAircraft, toAircraft));
  if (!(distance < 1e9)) {  // a runaway flight is simply far away (NaN included)
    h.distance = 1e9;
    h.nearness = kNearDistance / h.distance;
    return h;
  }
  h.distance = distance;
  h.nearness = distance > kNearDistance ? kNearDistance / distance : 1.0;
  if (distance > 1.0) {
    h.facing = Clamp(Dot(frame.nose, toEye) / distance, -1.0, 1.0);
    h.exhaustSide = Clamp(Dot(frame.wing, toEye) / distance, -1.0, 1.0);
    h.bearing = Clamp(Dot(frame.viewRight, toAircraft) / distance, -1.0, 1.0);
  }
  return h;
}

// The engine's own rate (or each rotor's) and loudness for this frame's sticks and airspeed.
void EngineTarget(const SoundFrame& frame, double hz[4], double& loudness) {
  const double throttle = Clamp(frame.throttle, 0.0, 200.0) / 200.0;
  if (frame.electric) {
    const double base = kRotorIdleHz + (kRotorFullHz - kRotorIdleHz) * throttle;
    const double roll = Clamp(frame.roll, -1.0, 1.0), pitch = Clamp(frame.pitch, -1.0, 1.0);
    const double yaw = Clamp(frame.yaw, -1.0, 1.0);
    for (int r = 0; r < 4; ++r) {
      const double stick = kRotorRoll[r] * roll + kRotorPitch[r] * pitch + kRotorYaw[r] * yaw;
      hz[r] = base * kRotorDetune[r] * (1.0 + kRotorDifferential * Clamp(stick, -1.0, 1.0));
    }
    loudness = kRotorIdleLoudness + (1.0 - kRotorIdleLoudness) * throttle;
    return;
  }
  const double airspeed = frame.airspeed > 0.0 ? Clamp(frame.airspeed, 0.0, kUnloadAirspeed) : 0.0;
  hz[0] = (kGlowIdleHz + (kGlowFullHz - kGlowIdleHz) * throttle) * (1.0 + kUnloadGain * airspeed / kUnloadAirspeed);
  hz[1] = hz[2] = hz[3] = hz[0];
  loudness = kGlowIdleLoudness + (1.0 - kGlowIdleLoudness) * std::sqrt(throttle);  // loud soon off idle
}

// Crash, reset and restart: what they do to the engine and the crash's sound.
void HandleEvents(EngineSound& sound, const SoundFrame& frame) {
  if (frame.resetStep && !sound.crashPending) {  // an i reset: the engine restarts at idle
    sound.engineDead = false;
    for (double& hz : sound.shaftHz) hz = frame.electric ? kRotorIdleHz : kGlowIdleHz;
  }
  if (frame.crashed) {
    sound.engineDead = true;
    sound.crashEnvelope = 1.0f;
    sound.crashBody = 1.0f;
    sound.crunchLeft = 0;
  }
  sound.crashPending = frame.crashed;
}

// The rpm toward its target, quicker up than down.
void Spool(EngineSound& sound, const SoundFrame& frame, const double target[4], int count) {
  const double up = frame.electric ? kRotorSpoolUp : kGlowSpoolUp;
  const double down = frame.electric ? kRotorSpoolDown : kGlowSpoolDown;
  for (int r = 0; r < 4; ++r) {
    double& hz = sound.shaftHz[r];
    if (hz < 0.0) {
      hz = target[r];
      continue;
    }
    hz += (target[r] - hz) * LagShare(count, target[r] > hz ? up : down);
  }
}

// n samples of the glow engine's voice at the aircraft, about -1 to 1 at level 1, into out.
void GlowVoice(EngineSound& sound, uint32_t step, float irregularity, float level, float* out, int n) {
  const float* table = GlowTable(step);
  uint32_t phase = sound.phase[0];
  Noise noise = sound.noise;
  float gain = sound.cycleGain * level;
  auto stretched = static_cast<uint32_t>(static_cast<float>(step) * sound.cycleStretch);
  for (int i = 0; i < n; ++i) {
    const uint32_t before = phase;
    phase += stretched;
    if (phase < before) {  // a new firing cycle: at idle, not quite the last one's length or strength
      const float a = static_cast<float>(NextNoise(noise)) * kNoiseUnit;
      const float b = static_cast<float>(NextNoise(noise)) * kNoiseUnit;
      sound.cycleStretch = 1.0f + irregularity * a;
      sound.cycleGain = 1.0f + 3.0f * irregularity * b;
      stretched = static_cast<uint32_t>(static_cast<float>(step) * sound.cycleStretch);
      gain = sound.cycleGain * level;
    }
    const float tone = ReadTable(table, phase);
    const float exhaust = phase < kGlowDuty ? static_cast<float>(NextNoise(noise)) * (0.12f * kNoiseUnit) : 0.0f;
    out[i] = (tone + exhaust) * gain;
  }
  sound.phase[0] = phase;
  sound.noise = noise;
}

// The four rotors at the aircraft, one sample, about -1 to 1.
float RotorSample(EngineSound& sound, const float* const saws[4], const uint32_t steps[4]) {
  float sum = 0.0f;
  const float hiss = static_cast<float>(NextNoise(sound.noise)) * kNoiseUnit;
  for (int r = 0; r < 4; ++r) {
    sound.phase[r] += steps[r];
    sound.whinePhase[r] += steps[r] * kWhinePoles;
    const uint32_t blade = sound.phase[r] << 1;  // two blades: the blade pass is twice the shaft rate
    const float bladePass = 0.6f * Sine(blade) - 0.25f * ReadTable(saws[r], blade);  // a rising edge
    const float shaft = 0.15f * Sine(sound.phase[r]);  // the rotor's imbalance, 14 dB under
    const float whine = 0.06f * Sine(sound.whinePhase[r]);
    sum += bladePass + shaft + whine + hiss * 0.08f * (1.0f + Sine(blade));  // the air chopped at the blade pass
  }
  return sum * 0.25f;
}

// The crash, one sample: grains of crunch of random loudness and length
// over a low body falling in pitch, all dying away in about half a second.
float CrashSample(EngineSound& sound) {
  if (--sound.crunchLeft <= 0) {
    const int32_t n = NextNoise(sound.noise);
    sound.crunchLeft = 40 + ((n + 32768) & 0xFF);  // 1 to 7 ms
    const float share = static_cast<float>((n + 32768) >> 8) * (1.0f / 256.0f);
    sound.crunchGain = share * share * sound.crashEnvelope;
  }
  const float crack = static_cast<float>(NextNoise(sound.noise)) * kNoiseUnit * sound.crunchGain;
  sound.crashPhase += PhaseStep(kCrashBodyHz * (1.0 + sound.crashBody));
  const float body = Sine(sound.crashPhase) * sound.crashBody;
  sound.crashEnvelope *= 0.99975f;  // about 90 ms to fall by e
  sound.crashBody *= 0.9997f;       // about 75 ms
  return 0.9f * crack + 0.6f * body;
}

float RumbleSample(EngineSound& sound, float pole, float level) {
  const float n = static_cast<float>(NextNoise(sound.noise)) * kNoiseUnit;
  float* f = sound.rumbleLow;
  f[0] += (n - f[0]) * pole;
  f[1] += (f[0] - f[1]) * pole;
  float* h = sound.rumbleHigh;  // what lies under 30 Hz, taken away twice
  h[0] += (f[1] - h[0]) * kRumbleHighPole;
  const float once = f[1] - h[0];
  h[1] += (once - h[1]) * kRumbleHighPole;
  return (once - h[1]) * 8.0f * level;  // the filtered noise is much quieter than the raw
}

// A new whole length for the distance filter's average: its sum taken afresh.
void SetHeardLength(EngineSound& sound, int length) {
  if (length == sound.heardLength) return;
  sound.heardLength = length;
  sound.heardSum = 0;
  for (int k = 1; k <= length; ++k)
    sound.heardSum += sound.heardInputs[(sound.heardAt - static_cast<uint32_t>(k)) % 16u];
}

constexpr float kTravellingScale = 16777216.0f;  // the travelling ring's full scale, 2^24

// What changes over the frame from its last value to this one's, block by block.
struct FrameRamps {
  Ramp voice, rumble, heard, left, right;
};

// n samples (at most a block) of the sound leaving the aircraft, into the travelling ring.
void MakeSource(EngineSound& sound, const SoundFrame& frame, float voiceLevel, float rumbleLevel, float rumblePole,
                float irregularity, int n) {
  uint32_t steps[4];
  for (int r = 0; r < 4; ++r) steps[r] = PhaseStep(sound.shaftHz[r]);
  const bool crashing = sound.crashEnvelope > 1e-4f || sound.crashBody > 1e-4f;
  const bool rumbling = rumbleLevel > 0.0f;
  int32_t* const ring = sound.travelling.data();
  uint32_t w = sound.written;
  if (voiceLevel > 0.0f && frame.electric) {
    const float* saws[4];
    for (int r = 0; r < 4; ++r) saws[r] = SawTable(steps[r] << 1);
    for (int i = 0; i < n; ++i) {
      const float s = RotorSample(sound, saws, steps) * voiceLevel;
      ring[(w + static_cast<uint32_t>(i)) % kSoundDelayRing] = static_cast<int32_t>(s * kTravellingScale);
    }
  } else if (voiceLevel > 0.0f) {
    float voice[kBlock];
    GlowVoice(sound, steps[0], irregularity, voiceLevel * kTravellingScale, voice, n);
    for (int i = 0; i < n; ++i) ring[(w + static_cast<uint32_t>(i)) % kSoundDelayRing] = static_cast<int32_t>(voice[i]);
  } else {
    for (int i = 0; i < n; ++i) ring[(w + static_cast<uint32_t>(i)) % kSoundDelayRing] = 0;
  }
  if (rumbling || crashing) {
    for (int i = 0; i < n; ++i) {
      float s = 0.0f;
      if (rumbling) s += RumbleSample(sound, rumblePole, rumbleLevel);
      if (crashing) s += CrashSample(sound) * sound.crashLevel;
      ring[(w + static_cast<uint32_t>(i)) % kSoundDelayRing] += static_cast<int32_t>(s * kTravellingScale);
    }
  }
  sound.written = w + static_cast<uint32_t>(n);
}

// n samples of what arrives at the pilot, read from the travelling ring at
// position (of 2^32 a sample) stepping by step, through the distance filter:
// the filter's sums, of 2^15 at full scale times its length, into heard.
void HearArrivals(EngineSound& sound, uint64_t& position, int64_t step, int32_t* heard, int n) {
  const int32_t* const ring = sound.travelling.data();
  int32_t* const inputs = sound.heardInputs;
  const auto length = static_cast<uint32_t>(sound.heardLength);
  const int32_t fraction = sound.heardFraction;
  uint32_t at = sound.heardAt;
  int32_t sum = sound.heardSum;
  uint64_t p = position;
  for (int i = 0; i < n; ++i) {
    const auto index = static_cast<uint32_t>(p >> 32);
    const auto share = static_cast<int64_t>((p >> 16) & 0xFFFFu);
    const int32_t a = ring[index % kSoundDelayRing], b = ring[(index + 1u) % kSoundDelayRing];
    const auto arriving = static_cast<int32_t>((a + (((b - a) * share) >> 16)) >> 9);
    const int32_t leaving = inputs[(at - length) % 16u];
    sum += arriving - leaving;
    inputs[at++ % 16u] = arriving;
    heard[i] = sum + ((leaving * fraction) >> 16);
    p += static_cast<uint64_t>(step);
  }
  position = p;
  sound.heardAt = at;
  sound.heardSum = sum;
}

}  // namespace

void SynthesiseFrame(EngineSound& sound, const SoundFrame& frame, const SoundOutput& output, int16_t* samples,
                     int count) {
  if (count <= 0) return;
  if (count > kMaxSoundSamplesPerFrame) count = kMaxSoundSamplesPerFrame;
  const Heard heard = HearFrom(frame);
  HandleEvents(sound, frame);

  double target[4];
  double loudness = 0.0;
  EngineTarget(frame, target, loudness);
  Spool(sound, frame, target, count);
  if (sound.engineDead) loudness = 0.0;
  if (frame.crashed) sound.crashLevel = kCrashFull;
  const double airspeed = frame.airspeed > 0.0 ? Clamp(frame.airspeed, 0.0, kRumbleFullAirspeed) : 0.0;
  const float rumbleLevel = frame.onGround ? static_cast<float>(airspeed / kRumbleFullAirspeed) * kRumbleFull : 0.0f;
  const float voiceLevel = static_cast<float>(loudness) * kEngineFull;
  const double throttle = Clamp(frame.throttle, 0.0, 200.0) / 200.0;
  const float irregularity = kIdleIrregularity * static_cast<float>(Clamp(1.0 - throttle / 0.4, 0.0, 1.0));
  const float rumblePole = OnePole(60.0 + 12.0 * airspeed);

  // On its way: the delay glides over the frame, which is the Doppler shift;
  // after a jump of the aircraft (a reset) it is taken as it is.
  const double newDelay = Clamp(heard.distance / kSpeedOfSound * kSoundSampleRate, 0.0, kLongestDelay);
  if (frame.resetStep) sound.jumpHold = 2;  // the reset frame and the next one move the aircraft by a jump
  const bool jumped = sound.jumpHold > 0;
  if (jumped) --sound.jumpHold;
  const double startDelay = sound.delay < 0.0 || jumped ? newDelay : sound.delay;
  sound.delay = newDelay;
  const double slope = (newDelay - startDelay) / count;  // samples of delay gained a sample
  const auto slopeSteps = static_cast<int64_t>(slope * 4294967296.0);
  // The first sample read is the newest written less its delay.
  uint64_t position = (static_cast<uint64_t>(sound.written) << 32) -
                      static_cast<uint64_t>(static_cast<int64_t>(startDelay * 4294967296.0)) -
                      static_cast<uint64_t>(slopeSteps);
  const int64_t step = (int64_t{1} << 32) - slopeSteps;

  // What the pilot hears: louder and brighter from the front, and the glow engine from its exhaust side.
  const double front = 0.5 + 0.5 * heard.facing;
  const double exhaust = frame.electric ? 0.0 : (heard.exhaustSide > 0.0 ? heard.exhaustSide : 0.0);
  const double directivity = 0.7 + 0.3 * front + 0.2 * exhaust;
  // A length with a fraction, so that the filter closes smoothly as the aircraft goes away.
  const auto length = static_cast<int32_t>(
      Clamp(2.0 * std::sqrt(heard.distance / kNearDistance) / (0.6 + 0.4 * front), 1.0, 15.0) * 65536.0);
  SetHeardLength(sound, length >> 16);
  sound.heardFraction = length & 0xFFFF;
  const float gain = VolumeGain(output.volume) * 32767.0f;
  // The level of the filter's sum: the volume, distance and direction, over the filter's length and scale.
  const float level = static_cast<float>(heard.nearness * directivity / 1.2 * 65536.0 / length / 32768.0) * gain;
  const float pan = static_cast<float>(heard.bearing);
  const float left = std::sqrt(0.5f - 0.5f * pan), right = std::sqrt(0.5f + 0.5f * pan);  // equal power
  if (!sound.placed) {
    sound.left = left, sound.right = right, sound.heard = level, sound.placed = true;
  }
  const FrameRamps ramps{Ramp(sound.level, voiceLevel, count), Ramp(sound.rumbleLevel, rumbleLevel, count),
                         Ramp(sound.heard, level, count), Ramp(sound.left, left, count),
                         Ramp(sound.right, right, count)};
  const bool stereo = output.channels != 1;
  for (int done = 0; done < count;) {
    const int n = count - done < kBlock ? count - done : kBlock;
    const int end = done + n;
    MakeSource(sound, frame, ramps.voice.At(end),
               sound.rumbleLevel > 0.0f || rumbleLevel > 0.0f ? ramps.rumble.At(end) : 0.0f, rumblePole, irregularity,
               n);
    int32_t arrived[kBlock];
    HearArrivals(sound, position, step, arrived, n);
    float bedLeft[kBlock], bedRight[kBlock];
    MakeOutdoorBed(sound.bed, kBedFull * gain, bedLeft, bedRight, n);
    const float l = ramps.heard.At(end), gl = ramps.left.At(end) * l, gr = ramps.right.At(end) * l;
    int16_t* out = samples + done * (stereo ? 2 : 1);
    // Mixed, held to full scale and written, each a loop of its own that the compiler can widen.
    float mixed[2][kBlock];
    if (stereo) {
      for (int i = 0; i < n; ++i) {
        const auto a = static_cast<float>(arrived[i]);
        mixed[0][i] = Held(a * gl + bedLeft[i]);
        mixed[1][i] = Held(a * gr + bedRight[i]);
      }
      for (int i = 0; i < n; ++i) {
        out[2 * i] = static_cast<int16_t>(mixed[0][i]);
        out[2 * i + 1] = static_cast<int16_t>(mixed[1][i]);
      }
    } else {
      for (int i = 0; i < n; ++i)
        mixed[0][i] = Held(static_cast<float>(arrived[i]) * l + 0.5f * (bedLeft[i] + bedRight[i]));
      for (int i = 0; i < n; ++i) out[i] = static_cast<int16_t>(mixed[0][i]);
    }
    done = end;
  }
  sound.level = voiceLevel;
  sound.rumbleLevel = rumbleLevel;
  sound.heard = level;
  sound.left = left;
  sound.right = right;
}

// The engine sound's cost: synthesising a frame's 1470 stereo samples (30 frames a
// second) for every frame of the bundled demo, as the flight left them. Set
// beside Frame/bundled/demo, the whole frame, in the summary.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_options.h"
#include "run/open_run.h"
#include "run/run_loop.h"
#include "sim/sound_heard.h"
#include "sound/sound_clock.h"

namespace {

// The demo flown once, outside the timing: what the sound hears of each frame.
const std::vector<SoundFrame>& DemoSoundFrames() {
  static std::vector<SoundFrame> frames;
  if (frames.empty() && HoldsWorld(BundledWorld())) {
    auto run = std::make_unique<Run>();
    run->commandLine.headless = true;
    run->commandLine.dataDir = BundledWorld();
    run->commandLine.replayFile = BundledWorld() + "/demo.rpl";
    std::string error;
    if (!OpenRun(*run, Backend::kHeadless, error)) Refuse(error);
    RunStartUp(*run);
    while (!run->sim.quit && frames.size() < 2000) {
      RunFrame(*run);
      frames.push_back(FrameHeard(run->sim));
    }
  }
  return frames;
}

void BM_SoundDemo(benchmark::State& state) {
  const std::vector<SoundFrame>& frames = DemoSoundFrames();
  if (frames.empty()) {
    state.SkipWithError(("no bundled world in " + BundledWorld()).c_str());
    return;
  }
  const SoundOutput stereo;  // as the program makes it by default
  std::vector<int16_t> samples(static_cast<size_t>(SoundSamplesInFrame(0, 30) * stereo.channels));
  for (auto _ : state) {
    EngineSound sound;
    for (size_t f = 0; f < frames.size(); ++f) {
      SynthesiseFrame(sound, frames[f], stereo, samples.data(), SoundSamplesInFrame(static_cast<int64_t>(f), 30));
    }
    benchmark::DoNotOptimize(samples.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
  state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_SoundDemo)->Name("Sound/bundled/demo")->Unit(benchmark::kMillisecond);

}  // namespace

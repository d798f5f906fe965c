// What showing one frame costs the window backend: the palette conversion
// of the 64000 screen bytes, and the whole present (conversion, texture
// upload, scaled copy, present, event pump) through SDL's dummy video
// driver and its software renderer, unpaced.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/screen_convert.h"
#ifdef RCSIM_HAVE_WINDOW
#include "platform/window/window_backend.h"
#endif

namespace {

// A busy screen: every palette index, in no order a cache could exploit.
void PaintNoise(Platform& platform) {
  std::mt19937 engine(11);
  for (uint8_t& pixel : platform.screen) pixel = static_cast<uint8_t>(engine());
  for (uint8_t& component : platform.colourRegisters) component = static_cast<uint8_t>(engine() % 64);
}

void BM_ConvertScreen(benchmark::State& state) {
  auto platform = std::make_unique<Platform>();
  PaintNoise(*platform);
  std::vector<uint32_t> pixels(kScreenBytes);
  for (auto _ : state) {
    ConvertScreenToArgb(platform->screen, platform->colourRegisters, pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertScreen)->Name("Present/ConvertScreenToArgb")->Unit(benchmark::kMicrosecond);

#ifdef RCSIM_HAVE_WINDOW
void BM_PresentWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // no display needed, and none disturbed
  setenv("SDL_RENDER_DRIVER", "software", 1);
  auto platform = std::make_unique<Platform>();
  std::string error;
  if (!OpenWindowBackend(*platform, WindowOptions{static_cast<int>(state.range(0)), false, 0}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  SetGraphicsMode(*platform);
  PaintNoise(*platform);
  for (auto _ : state) PresentScreen(*platform);
  SetTextMode(*platform);
  CloseWindowBackend(*platform);
  state.SetItemsProcessed(state.iterations());
}
// Scale 1 is the bare 320x240 picture, 3 the default window.
BENCHMARK(BM_PresentWindow)
    ->Name("Present/WindowPresent")
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

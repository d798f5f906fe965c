// The polygon filler on each polygon set, beside cairo and pixman filling
// the same polygons and beside memset writing exactly the runs our filler
// writes, and with each of its run kernels. Short runs cost per call more
// than per byte, so each benchmark counts runs per second as well as pixels
// per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "bench_options.h"
#include "filled_runs.h"
#include "peer_fillers.h"
#include "platform/platform.h"
#include "polygon_sets.h"

namespace {

// A frame a peer can draw into: pixman wants its rows 4-byte aligned.
struct AlignedFrame {
  std::vector<uint32_t> words = std::vector<uint32_t>(kFrameBlockBytes / 4 + 1, 0);
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words.data()); }
};

struct FillWork {
  PolygonSet set;
  std::vector<std::vector<pixman_triangle_t>> fans;
  std::vector<FilledRun> runs;  // what our filler writes, clipped: the memset floor
  int64_t pixels = 0;
};

PolygonSet MakeSet(const std::string& name) {
  if (name == "small") return SmallTriangles();
  if (name == "medium") return MediumPolygons();
  if (name == "window") return WindowQuads();
  return AircraftFaces(BundledWorld());
}

// Built on first use, outside the timed loops, and kept for the run.
const FillWork& WorkFor(const std::string& name) {
  static std::map<std::string, std::unique_ptr<FillWork>> made;
  std::unique_ptr<FillWork>& work = made[name];
  if (!work) {
    work = std::make_unique<FillWork>();
    work->set = MakeSet(name);
    for (const Polygon& polygon : work->set.polygons) work->fans.push_back(PixmanFan(polygon));
    work->runs = RunsOf(work->set.polygons);
    work->pixels = PixelsOf(work->runs);
  }
  return *work;
}

// Pixels of the clip window where a peer's coverage of a polygon and ours
// disagree, each polygon drawn alone, summed over the set.
struct Disagreement {
  int64_t onlyOurs = 0;
  int64_t onlyPeer = 0;
};

Disagreement CompareCoverage(const FillWork& work, uint8_t* peerFrame, const std::function<void(size_t)>& peerFill) {
  Disagreement found;
  std::vector<uint8_t> ours(kFrameBlockBytes, 0);
  for (size_t i = 0; i < work.set.polygons.size(); ++i) {
    FillWithInk(work.set.polygons[i], ours.data());
    peerFill(i);
    const auto [first, last] = ClippedRowsOf(work.set.polygons[i]);
    // A peer's run may reach a row past the corners' span by its own rule.
    for (int y = std::max<int>(first - 1, ClipWindow.Top); y <= std::min<int>(last + 1, ClipWindow.Bottom - 1); ++y) {
      for (int x = ClipWindow.Left; x < ClipWindow.Right; ++x) {
        const bool filled = ours[kScreenWidth * y + x] != 0, covered = peerFrame[kScreenWidth * y + x] != 0;
        found.onlyOurs += filled && !covered;
        found.onlyPeer += covered && !filled;
      }
      std::memset(ours.data() + kScreenWidth * y, 0, kScreenWidth);
      std::memset(peerFrame + kScreenWidth * y, 0, kScreenWidth);
    }
  }
  return found;
}

// The library calls each benchmark several times while it settles the
// iteration count; the comparison is made once per peer and set.
Disagreement Measured(const std::string& key, const std::function<Disagreement()>& compare) {
  static std::map<std::string, Disagreement> known;
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  return known[key] = compare();
}

void SetRateCounters(benchmark::State& state, const FillWork& work) {
  using benchmark::Counter;
  state.counters["pixels"] = Counter(static_cast<double>(work.pixels), Counter::kIsIterationInvariantRate);
  state.counters["spans"] = Counter(static_cast<double>(work.runs.size()), Counter::kIsIterationInvariantRate);
  state.counters["polygons"] =
      Counter(static_cast<double>(work.set.polygons.size()), Counter::kIsIterationInvariantRate);
  state.counters["set_polygons"] = static_cast<double>(work.set.polygons.size());
  state.counters["set_pixels"] = static_cast<double>(work.pixels);
}

void SetDisagreementCounters(benchmark::State& state, const Disagreement& found) {
  state.counters["only_ours"] = static_cast<double>(found.onlyOurs);
  state.counters["only_peer"] = static_cast<double>(found.onlyPeer);
}

constexpr std::pair<FillKernel, const char*> kFillKernelNames[] = {
    {FillKernel::Portable, "portable"}, {FillKernel::Avx2, "avx2"}, {FillKernel::Avx512, "avx512"}};

bool Ready(benchmark::State& state, const std::string& set) {
  if (set == "aircraft" && !HoldsWorld(BundledWorld())) {
    state.SkipWithError(("no bundled world in " + BundledWorld()).c_str());
    return false;
  }
  return true;
}

void BM_FillOurs(benchmark::State& state, const std::string& name) {
  if (!Ready(state, name)) return;
  const FillWork& work = WorkFor(name);
  std::vector<uint8_t> frame(kFrameBlockBytes, 0);
  for (auto _ : state) {
    for (const Polygon& polygon : work.set.polygons) FillWithInk(polygon, frame.data());
    benchmark::ClobberMemory();
  }
  SetRateCounters(state, work);
}

// The filler with each of its run kernels in turn, the fastest one put back after.
void BM_FillKernel(benchmark::State& state, const std::string& name, FillKernel kernel) {
  if (!Ready(state, name)) return;
  if (!UseFillKernel(kernel)) {
    state.SkipWithError("this processor cannot run the kernel");
    return;
  }
  BM_FillOurs(state, name);
  UseFillKernel(FastestFillKernel());
}

void BM_FillMemset(benchmark::State& state, const std::string& name) {
  if (!Ready(state, name)) return;
  const FillWork& work = WorkFor(name);
  std::vector<uint8_t> frame(kFrameBlockBytes, 0);
  uint8_t* const origin = frame.data();
  for (auto _ : state) {
    for (const FilledRun& run : work.runs) std::memset(origin + run.offset, kBenchInk, static_cast<size_t>(run.length));
    benchmark::ClobberMemory();
  }
  SetRateCounters(state, work);
}

void BM_FillCairo(benchmark::State& state, const std::string& name) {
  if (!Ready(state, name)) return;
  const FillWork& work = WorkFor(name);
  AlignedFrame frame;
  CairoFiller cairo = OpenCairoFiller(frame.bytes());
  const Disagreement found = Measured("cairo/" + name, [&] {
    const Disagreement counted = CompareCoverage(work, frame.bytes(), [&](size_t i) {
      CairoFill(cairo, work.set.polygons[i]);
      cairo_surface_flush(cairo.surface);
    });
    cairo_surface_mark_dirty(cairo.surface);
    return counted;
  });
  for (auto _ : state) {
    for (const Polygon& polygon : work.set.polygons) CairoFill(cairo, polygon);
    cairo_surface_flush(cairo.surface);
    benchmark::ClobberMemory();
  }
  CloseCairoFiller(cairo);
  SetRateCounters(state, work);
  SetDisagreementCounters(state, found);
}

void BM_FillPixman(benchmark::State& state, const std::string& name) {
  if (!Ready(state, name)) return;
  const FillWork& work = WorkFor(name);
  AlignedFrame frame;
  PixmanFiller pixman = OpenPixmanFiller(frame.bytes());
  const Disagreement found = Measured("pixman/" + name, [&] {
    return CompareCoverage(work, frame.bytes(), [&](size_t i) { PixmanFill(pixman, work.fans[i]); });
  });
  for (auto _ : state) {
    for (const auto& fan : work.fans) PixmanFill(pixman, fan);
    benchmark::ClobberMemory();
  }
  ClosePixmanFiller(pixman);
  SetRateCounters(state, work);
  SetDisagreementCounters(state, found);
}

const bool registered = [] {
  for (const char* set : {"small", "medium", "window", "aircraft"}) {
    const std::string name = set;
    benchmark::RegisterBenchmark(("Fill/" + name + "/rcsim").c_str(), BM_FillOurs, name)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Fill/" + name + "/cairo").c_str(), BM_FillCairo, name)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Fill/" + name + "/pixman").c_str(), BM_FillPixman, name)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Fill/" + name + "/memset").c_str(), BM_FillMemset, name)
        ->Unit(benchmark::kMicrosecond);
    for (const auto& [kernel, kernelName] : kFillKernelNames) {
      benchmark::RegisterBenchmark(("FillKernel/" + name + "/" + kernelName).c_str(), BM_FillKernel, name, kernel)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace

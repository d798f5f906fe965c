// The whole frame loop, headless and unpaced, in process: on the bundled
// world flying its demo, and on generated scenes as objects and faces grow,
// each beside the memory floor of the same frames (the backdrop's row
// copies, exactly the runs the faces fill, the screen copy and the clear),
// timed in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench_options.h"
#include "filled_runs.h"
#include "polygon_sets.h"
#include "raster/backdrop.h"
#include "raster/image_buffer.h"
#include "raster/row_moves.h"
#include "run/open_run.h"
#include "run/run_loop.h"
#include "scene_folders.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDemoFrameCap = 2000;  // a demo that never presses Esc is cut here

// Start-up as the program makes it with --headless [--replay demo.rpl],
// in the world's folder; the folder stays current for the run.
std::unique_ptr<Run> StartRun(const std::string& folder, bool withDemo) {
  auto run = std::make_unique<Run>();
  run->commandLine.headless = true;
  run->commandLine.dataDir = folder;
  const std::string demo = folder + "/demo.rpl";
  if (withDemo && fs::is_regular_file(demo)) run->commandLine.replayFile = demo;
  std::string error;
  if (!OpenRun(*run, Backend::kHeadless, error)) Refuse(error);
  RunStartUp(*run);
  return run;
}

// The runs the faces of the frame just drawn filled, in drawing order.
std::vector<FilledRun> RunsOfLastFrame(const Simulation& sim) {
  std::vector<Polygon> faces;
  const SceneObject* object = sim.objects.ListHead.Next;
  for (int16_t i = 0; i < sim.objects.ObjectCount; ++i, object = object->Next) {
    for (Polygon& face : FrontFaces(*object)) faces.push_back(std::move(face));
  }
  return RunsOf(faces);
}

// The trainer held still, or swung round the pilot 47 degrees a frame while
// it tumbles, so that the order of its faces changes every frame. The
// camera of frame k looks where the trainer stands in frame k + 1, so the
// trainer stays in view however fast it goes round.
struct AircraftPin {
  bool turning = false;
  int frame = 0;
};

struct TrainerPlace {
  Matrix placement;
  double x, y, z;
};

TrainerPlace PlaceTrainer(bool turning, int frame) {
  TrainerPlace place;
  MakeIdentity(place.placement);
  if (!turning) {
    place.x = kPinnedX, place.y = kPinnedY, place.z = kPinnedZ;
  } else {
    const double heading = frame * 47.0 * std::numbers::pi / 180.0;
    place.x = 800.0 * std::sin(heading), place.y = 200.0, place.z = -800.0 * std::cos(heading);
    SetRotation(place.placement, static_cast<Angle>(frame * 311 % 3600), static_cast<Angle>(frame * 530 % 3600),
                static_cast<Angle>(frame * 710 % 3600));
  }
  place.placement[3] = FixedFromInt(TruncToInt32(place.x));
  place.placement[7] = FixedFromInt(TruncToInt32(place.y));
  place.placement[11] = FixedFromInt(TruncToInt32(place.z));
  return place;
}

void RunPinnedFrame(Run& run, AircraftPin& pin) {
  Simulation& sim = run.sim;
  sim.aircraft->Placement = PlaceTrainer(pin.turning, pin.frame).placement;
  const TrainerPlace next = PlaceTrainer(pin.turning, pin.frame + 1);
  sim.flightState.positionX = next.x;
  sim.flightState.positionY = next.y;
  sim.flightState.positionZ = next.z;
  sim.flightState.speed = 0.0;
  RunFrame(run);
  ++pin.frame;
}

// A run of the faces as the floor writes it: its row's offset from the
// drawing origin and its first and last column.
struct RowRun {
  int32_t row;
  int16_t left, right;
};

std::vector<std::vector<RowRun>> RowRunsOf(const std::vector<std::vector<FilledRun>>& frames) {
  std::vector<std::vector<RowRun>> rowRuns;
  for (const std::vector<FilledRun>& runs : frames) {
    std::vector<RowRun>& made = rowRuns.emplace_back();
    for (const FilledRun& run : runs) {
      const int32_t column = run.offset % kScreenWidth;
      made.push_back(
          {run.offset - column, static_cast<int16_t>(column), static_cast<int16_t>(column + run.length - 1)});
    }
  }
  return rowRuns;
}

// Every run the faces fill, in the widest vectors the processor has.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void WriteRunsAvx2(const std::vector<RowRun>& runs, uint8_t* origin) {
  for (const RowRun& run : runs)
    FillClippedRunAvx2(origin + run.row, run.left, run.right, static_cast<uint8_t>(kBenchInk));
}

__attribute__((target("avx512bw"))) void WriteRunsAvx512(const std::vector<RowRun>& runs, uint8_t* origin) {
  for (const RowRun& run : runs)
    FillClippedRunAvx512(origin + run.row, run.left, run.right, static_cast<uint8_t>(kBenchInk));
}
#endif

void WriteRuns(const std::vector<RowRun>& runs, uint8_t* origin) {
#if defined(__x86_64__)
  if (FillKernelAvailable(FillKernel::Avx512)) return WriteRunsAvx512(runs, origin);
  if (FillKernelAvailable(FillKernel::Avx2)) return WriteRunsAvx2(runs, origin);
#endif
  const Bytes16 ink = Splat16(static_cast<uint8_t>(kBenchInk));
  for (const RowRun& run : runs) FillClippedRun(origin + run.row, run.left, run.right, ink);
}

// What the frame needs to write at the least, each with the fastest moves
// there are: every backdrop row once, every run the faces fill, then the
// screen copy and the clear exactly as the frame makes them.
void RunFloorFrame(const std::vector<RowRun>& runs, const std::vector<uint8_t>& sky, ImageBuffer& image,
                   Platform& platform) {
  uint8_t* const display = image.Display();
  for (int row = 8; row < 200; ++row) {
    CopyRow<kBackdropColumns>(display + row * kScreenWidth + kBackdropFirstColumn, sky.data() + row * kScreenWidth);
  }
  WriteRuns(runs, image.RenderTarget);
  ShowFrame(image, platform);
}

void TimeFloor(benchmark::State& state, const std::vector<std::vector<FilledRun>>& frames) {
  const std::vector<std::vector<RowRun>> rowRuns = RowRunsOf(frames);
  std::vector<uint8_t> sky(64000);
  for (size_t i = 0; i < sky.size(); ++i) sky[i] = static_cast<uint8_t>(i * 7 / 320);
  ImageBuffer image;
  AllocateImageBuffer(image);
  PointRenderTarget(image);
  const auto platform = std::make_unique<Platform>();
  for (auto _ : state) {
    for (const std::vector<RowRun>& runs : rowRuns) RunFloorFrame(runs, sky, image, *platform);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
}

bool Ready(benchmark::State& state) {
  if (HoldsWorld(BundledWorld())) return true;
  state.SkipWithError(("no bundled world in " + BundledWorld()).c_str());
  return false;
}

// The demo's frames, flown once outside the timing: how many, and the runs of each.
const std::vector<std::vector<FilledRun>>& DemoFrames() {
  static std::vector<std::vector<FilledRun>> frames;
  if (frames.empty()) {
    auto run = StartRun(BundledWorld(), true);
    while (!run->sim.quit && run->sim.frameCounter < kDemoFrameCap) {
      RunFrame(*run);
      frames.push_back(RunsOfLastFrame(run->sim));
    }
  }
  return frames;
}

void BM_BundledDemo(benchmark::State& state) {
  if (!Ready(state)) return;
  const size_t frames = DemoFrames().size();
  for (auto _ : state) {
    state.PauseTiming();
    auto run = StartRun(BundledWorld(), true);
    state.ResumeTiming();
    for (size_t i = 0; i < frames; ++i) RunFrame(*run);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames));
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_BundledDemo)->Name("Frame/bundled/demo")->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BundledDemoFloor(benchmark::State& state) {
  if (!Ready(state)) return;
  TimeFloor(state, DemoFrames());
}
BENCHMARK(BM_BundledDemoFloor)->Name("Floor/bundled/demo")->Unit(benchmark::kMillisecond);

// A generated scene, made once per size.
const std::string& ObjectsScene(int objects) {
  static std::map<int, std::string> made;
  std::string& folder = made[objects];
  if (folder.empty()) folder = MakeObjectsScene(BundledWorld(), objects);
  return folder;
}

const std::string& FacesScene(int& faces) {
  static std::map<int, std::pair<std::string, int>> made;
  auto& [folder, written] = made[faces];
  if (folder.empty()) {
    written = faces;
    folder = MakeFacesScene(BundledWorld(), written);
  }
  faces = written;
  return folder;
}

// One frame per iteration on a scene whose trainer is pinned. The first
// frames settle the depth order and the face order before timing starts.
void TimePinnedFrames(benchmark::State& state, const std::string& folder, bool turning, int64_t n) {
  auto run = StartRun(folder, false);
  AircraftPin pin{turning, 0};
  for (int i = 0; i < 3; ++i) RunPinnedFrame(*run, pin);
  for (auto _ : state) RunPinnedFrame(*run, pin);
  state.SetItemsProcessed(state.iterations());
  state.SetComplexityN(n);
  state.counters["objects"] = run->sim.objects.ObjectCount;
}

std::vector<std::vector<FilledRun>> PinnedFrameRuns(const std::string& folder) {
  auto run = StartRun(folder, false);
  AircraftPin pin{false, 0};
  for (int i = 0; i < 3; ++i) RunPinnedFrame(*run, pin);
  return {RunsOfLastFrame(run->sim)};
}

void BM_StaticObjects(benchmark::State& state) {
  if (!Ready(state)) return;
  TimePinnedFrames(state, ObjectsScene(static_cast<int>(state.range(0))), false, state.range(0));
}

void BM_StaticObjectsFloor(benchmark::State& state) {
  if (!Ready(state)) return;
  TimeFloor(state, PinnedFrameRuns(ObjectsScene(static_cast<int>(state.range(0)))));
}

void BM_AircraftFaces(benchmark::State& state) {
  if (!Ready(state)) return;
  int faces = static_cast<int>(state.range(0));
  const std::string& folder = FacesScene(faces);
  TimePinnedFrames(state, folder, false, faces);
}

void BM_AircraftFacesTurning(benchmark::State& state) {
  if (!Ready(state)) return;
  int faces = static_cast<int>(state.range(0));
  const std::string& folder = FacesScene(faces);
  TimePinnedFrames(state, folder, true, faces);
}

void BM_AircraftFacesFloor(benchmark::State& state) {
  if (!Ready(state)) return;
  int faces = static_cast<int>(state.range(0));
  TimeFloor(state, PinnedFrameRuns(FacesScene(faces)));
}

const std::vector<int64_t> kObjectCounts = {1, 3, 10, 30, 100, 300, 1000};
const std::vector<int64_t> kFaceCounts = {10, 34, 100, 338, 1000};

const bool registered = [] {
  auto* objects = benchmark::RegisterBenchmark("Frame/objects", BM_StaticObjects);
  auto* objectsFloor = benchmark::RegisterBenchmark("Floor/objects", BM_StaticObjectsFloor);
  auto* faces = benchmark::RegisterBenchmark("Frame/faces", BM_AircraftFaces);
  auto* turning = benchmark::RegisterBenchmark("Frame/faces-turning", BM_AircraftFacesTurning);
  auto* facesFloor = benchmark::RegisterBenchmark("Floor/faces", BM_AircraftFacesFloor);
  for (int64_t n : kObjectCounts) objects->Arg(n), objectsFloor->Arg(n);
  for (int64_t n : kFaceCounts) faces->Arg(n), turning->Arg(n), facesFloor->Arg(n);
  for (auto* b : {objects, faces, turning}) b->Complexity(benchmark::oAuto)->Unit(benchmark::kMicrosecond);
  for (auto* b : {objectsFloor, facesFloor}) b->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

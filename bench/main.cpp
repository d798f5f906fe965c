// rcsim_bench [--data=DIR] [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "bench_options.h"

namespace {
std::string bundledWorld = std::string(RCSIM_SOURCE_DIR) + "/data";
}  // namespace

const std::string& BundledWorld() { return bundledWorld; }
// Made absolute because some benchmarks change the current folder, after which a relative path
// would point elsewhere.
void SetBundledWorld(const std::string& folder) { bundledWorld = std::filesystem::absolute(folder).string(); }

bool HoldsWorld(const std::string& folder) {
  // One absent file is enough to answer false.
  for (const char* file : {"TRAINER.POL", "TRAINER.FM", "qorvan.pal", "sky.bmp", "mount.bmp"}) {
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / file)) return false;
  }
  return true;
}

int main(int argc, char** argv) {
  constexpr const char* kDataOption = "--data=";
  // Other arguments slide down over each --data option, which the library would otherwise report
  // as unrecognized, ending the run with 1. The last --data given wins.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kDataOption, std::strlen(kDataOption)) == 0)
      SetBundledWorld(argv[i] + std::strlen(kDataOption));
    else argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

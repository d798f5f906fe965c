// Where the benchmarks find the bundled world: data/ of the source tree
// unless the command line names another folder (--data=DIR).
#pragma once

#include <string>

const std::string& BundledWorld();
void SetBundledWorld(const std::string& folder);

// Whether the folder holds the files start-up reads; a benchmark that needs
// them is skipped with a message instead of ending the run.
bool HoldsWorld(const std::string& folder);

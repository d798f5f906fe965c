// Opening a data file for reading without ever waiting on it: a FIFO, a
// device or a folder in the place of a model, picture, palette or replay is
// refused at once instead of blocking the start or being read for ever.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum class InputFileProblem { kNone, kMissing, kDenied, kNotRegular, kTooLarge, kOther };

struct InputFile {
  std::FILE* file = nullptr;  // open for binary reading when problem is kNone
  InputFileProblem problem = InputFileProblem::kNone;
  int errorNumber = 0;  // errno of a failed open, for kDenied and kOther
};

constexpr int64_t kNoSizeLimit = -1;

// Opens path when it is a regular file (a symbolic link is followed) of at
// most maxBytes bytes. The caller closes the file.
InputFile OpenInputFile(const std::string& path, int64_t maxBytes = kNoSizeLimit);

// The problem in a few words for a message: "not a regular file",
// "Permission denied", "larger than 65536 bytes", ...
std::string DescribeProblem(const InputFile& input, int64_t maxBytes = kNoSizeLimit);

// Opens a data file the flight cannot start without, or ends the run with
// one line naming it: "Cannot open WHAT PATH" when it is missing, "Cannot
// read WHAT PATH: not a regular file", "Cannot open WHAT PATH: REASON"
// otherwise. WHAT is the kind of file ("palette file", "file").
std::FILE* OpenDataFileOrExit(const std::string& path, const std::string& what);

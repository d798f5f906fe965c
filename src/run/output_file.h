// The files a run writes (the recording, the telemetry and any output added
// later) all go through this one checked writer: a write, flush or close
// that fails (a full disk, /dev/full, a reader that closed its pipe) ends the
// run at once with "rcsim: FILE: cannot write: REASON", status 1, and what
// was written before stays as it was.
//
// A new output of the run is a row of the table in outputs.h: open it with
// CreateOutputFile and write it only through the calls below.
#pragma once

#include <cstdio>
#include <string>

struct OutputFile {
  std::FILE* file = nullptr;
  std::string name;
};

enum class Existing {
  kRefuse,   // never replace a file: a recorded flight cannot be made again
  kReplace,  // replace it, or write into a device or pipe of that name
};

// Opens the output. A file it creates holds nothing of value until the
// flight starts: when the program ends before KeepNewOutputs, it is removed,
// so that a failed start leaves nothing behind to block the retry.
// What says what the file is for a message ("the record file"); failing, the
// error is "FILE: cannot create WHAT: REASON" or "FILE: already exists; ...".
bool CreateOutputFile(const std::string& name, const char* what, Existing existing, OutputFile& output,
                      std::string& error);

// Opens a draft of a name of its own beside name, with the mode of the file
// there, for an output that replaces a file only once the flight has
// started: the caller renames draft to name then. Until the flight starts
// the draft is removed as a created file is. Messages name the output name.
bool CreateDraftOutputFile(const std::string& name, const char* what, std::string& draft, OutputFile& output,
                           std::string& error);

// The flight has started: files created from now on, and those created
// before, stay whatever happens.
void KeepNewOutputs();

void WriteOutput(OutputFile& output, const std::string& text);
void WriteOutputBytes(OutputFile& output, const void* bytes, size_t count);
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void PrintOutput(OutputFile& output, const char* format, ...);

// Hands what is buffered to the system, so that it survives a killed run.
void FlushOutput(OutputFile& output);

// Back to the first byte, to fill in a header whose sizes are known only at
// the end; an output that cannot go back (a pipe) is a failed write.
void RewindOutput(OutputFile& output);

void CloseOutput(OutputFile& output);

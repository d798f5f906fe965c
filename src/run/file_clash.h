// Outputs must never name a file that the run reads or that another output
// writes: --telemetry onto the --replay file would replace a recorded flight
// with rows of numbers, --record and --telemetry on one file would mix two
// streams. Files are compared as files: by device and inode where the file
// exists (a link, "./" or "../" change nothing), by the resolved path where
// it does not yet.
#pragma once

#include <string>
#include <vector>

struct CommandLine;

// A file of the run and who names it: an option ("--record") or a data
// file's role ("the model file").
struct NamedFile {
  std::string namedBy;
  std::string path;
};

// The run's outputs (the table of outputs.h), each named by its option.
std::vector<NamedFile> RunOutputs(const CommandLine& commandLine);

// The files the run reads: the replay, the settings file, the model and
// flight-model files, the palette, the pictures and the scenery, the data
// files taken in the current folder.
std::vector<NamedFile> RunInputs(const CommandLine& commandLine);

// False with "--telemetry and --replay name the same file: PATH" when an
// output is the same file as another output or as an input; a frame dump
// writes every DIR/frame-NNNNNN.png, so none of those may be another file
// of the run.
bool CheckNoFileClash(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs, std::string& error);

#include "run/file_clash.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "flight/flight_file.h"
#include "options/command_line.h"
#include "platform/platform.h"
#include "platform/world_files.h"
#include "run/outputs.h"

namespace {

struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string resolvedPath;
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat status = {};
  if (stat(path.c_str(), &status) == 0) {
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    return identity;
  }
  std::error_code ec;
  identity.resolvedPath = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec).string();
  return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return false;
  return a.exists ? a.device == b.device && a.inode == b.inode : a.resolvedPath == b.resolvedPath;
}

}  // namespace

std::vector<NamedFile> RunOutputs(const CommandLine& cl) {
  std::vector<NamedFile> outputs;
  for (const OutputKind* kind : OutputKinds()) {
    const std::string& path = OutputPath(cl, kind->option);
    if (!path.empty()) outputs.push_back({std::string("--") + kind->option, path});
  }
  return outputs;
}

std::vector<NamedFile> RunInputs(const CommandLine& cl) {
  std::vector<NamedFile> inputs = {
      {"the model file", cl.modelFileName},    {"the flight-model file", FlightModelFileName(cl.modelFileName)},
      {"the palette", kPaletteFile},           {"the sky picture", kSkyFile},
      {"the mountain picture", kMountainFile},
  };
  if (!cl.replayFile.empty()) inputs.push_back({"--replay", cl.replayFile});
  if (!cl.ghostFile.empty()) inputs.push_back({"--ghost", cl.ghostFile});
  for (const std::string& scenery : FindFiles("STAT", ".POL")) inputs.push_back({"the scenery file", scenery});
  return inputs;
}

bool CheckNoFileClash(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs, std::string& error) {
  std::vector<FileIdentity> outputIdentities;
  for (const NamedFile& output : outputs) outputIdentities.push_back(IdentityOf(output.path));
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (SameFile(outputIdentities[i], outputIdentities[j])) {
        error = outputs[j].namedBy + " and " + outputs[i].namedBy + " name the same file: " + outputs[i].path;
        return false;
      }
    }
    for (const NamedFile& input : inputs) {
      if (SameFile(outputIdentities[i], IdentityOf(input.path))) {
        error = outputs[i].namedBy + " and " + input.namedBy + " name the same file: " + outputs[i].path;
        return false;
      }
    }
  }
  return true;
}

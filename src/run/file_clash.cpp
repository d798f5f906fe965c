/*
 * Finds out whether a run would write one of its files over another output or over something it
 * reads. RunOutputs and RunInputs turn the command line into lists of paths, each paired with the
 * wording an error message uses for it. CheckNoFileClash takes both lists, compares files by
 * identity rather than by spelling, and stops at the first clash. Two inputs may be the same file,
 * since reading it twice does no harm.
 */
#include "run/file_clash.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "flight/flight_file.h"
#include "options/command_line.h"
#include "platform/platform.h"
#include "platform/world_files.h"
#include "run/outputs.h"

namespace {

// Must equal the namedBy that RunOutputs builds from "--" and the option's name; otherwise the
// pictures inside the dump folder go unchecked.
constexpr const char* kFrameDumpOption = "--dump-frames";

// Device and inode count only when exists is true, resolvedPath only when it is false.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string resolvedPath;
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity identity;
  struct stat status = {};
  // stat follows symbolic links, and hard links share an inode, so two names of one existing file
  // compare equal.
  if (stat(path.c_str(), &status) == 0) {
    identity.exists = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    return identity;
  }
  std::error_code ec;
  // An output often does not exist yet, so its path stands in: made absolute first, then links
  // resolved in the part that exists and "." and ".." folded in the rest.
  identity.resolvedPath = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec).string();
  return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return false;
  return a.exists ? a.device == b.device && a.inode == b.inode : a.resolvedPath == b.resolvedPath;
}

// Whether path is one of the pictures a frame dump into folder writes:
// folder/frame-NNNNNN.png, six digits or more.
bool IsFrameDumpPicture(const std::string& path, const FileIdentity& folder) {
  const std::filesystem::path file(path);
  const std::string name = file.filename().string();
  constexpr std::string_view kPrefix = "frame-";
  constexpr std::string_view kSuffix = ".png";
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  // Prefix and suffix cannot overlap, so the length never goes below zero: "frame-000123.png" has
  // 16 - 6 - 4 = 6 digits.
  const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() < 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  return SameFile(IdentityOf(file.parent_path().string()), folder);
}

// Whether output (a file, or a frame dump's folder) writes the file at path.
bool Writes(const NamedFile& output, const FileIdentity& identity, const std::string& path) {
  return SameFile(identity, IdentityOf(path)) ||
         (output.namedBy == kFrameDumpOption && IsFrameDumpPicture(path, identity));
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
  if (!cl.settingsFileRead.empty()) inputs.push_back({"the settings file", cl.settingsFileRead});
  for (const std::string& scenery : FindFiles("STAT", ".POL")) inputs.push_back({"the scenery file", scenery});
  return inputs;
}

bool CheckNoFileClash(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs, std::string& error) {
  std::vector<FileIdentity> outputIdentities;
  for (const NamedFile& output : outputs) outputIdentities.push_back(IdentityOf(output.path));
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = 0; j < outputs.size(); ++j) {
      // SameFile is symmetric, so comparing with earlier outputs covers each ordinary pair once. A
      // dump folder also looks at later ones, because only its own turn as i finds a picture
      // inside it.
      if (j != i && (j < i || outputs[i].namedBy == kFrameDumpOption) &&
          Writes(outputs[i], outputIdentities[i], outputs[j].path)) {
        const size_t first = std::min(i, j);
        const size_t second = std::max(i, j);
        // For a dump the other path is reported, as it names the picture itself and not just the
        // folder.
        const std::string& path = outputs[i].namedBy == kFrameDumpOption ? outputs[j].path : outputs[i].path;
        error = outputs[first].namedBy + " and " + outputs[second].namedBy + " name the same file: " + path;
        return false;
      }
    }
    for (const NamedFile& input : inputs) {
      if (Writes(outputs[i], outputIdentities[i], input.path)) {
        const std::string& path = outputs[i].namedBy == kFrameDumpOption ? input.path : outputs[i].path;
        error = outputs[i].namedBy + " and " + input.namedBy + " name the same file: " + path;
        return false;
      }
    }
  }
  return true;
}

/*
 * Creates output files and writes them through stdio. A creation that fails is reported to the
 * caller, while a write, flush, seek or close that fails ends the program. The names of newly
 * created files wait in one process-wide list, which an exit handler walks to remove them.
 * KeepNewOutputs empties that list, after which the handler finds nothing to remove.
 */
#include "run/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/platform.h"

namespace {

// Never destroyed: it is still needed by the exit handler that removes them.
std::vector<std::string>& NewOutputs() {
  static auto* names = new std::vector<std::string>;
  return *names;
}

void RemoveNewOutputs() {
  for (const std::string& name : NewOutputs()) std::remove(name.c_str());
  NewOutputs().clear();
}

void RemoveIfTheStartFails(const std::string& name) {
  // The handler is registered once, with the first name. If atexit refuses it, no name is listed
  // and the files stay.
  static const bool removalArranged = std::atexit(RemoveNewOutputs) == 0;
  if (removalArranged) NewOutputs().push_back(name);
}

[[noreturn]] void WriteFailed(const OutputFile& output, int errorNumber) {
  FatalExit("rcsim: " + output.name + ": cannot write: " + std::strerror(errorNumber) + "\n");
}

}  // namespace

bool CreateOutputFile(const std::string& name, const char* what, Existing existing, OutputFile& output,
                      std::string& error) {
  std::error_code ec;
  // Asked before fopen, which would create the file. A name found to exist stays off the removal
  // list, so a replaced file or a device is not deleted at exit.
  const bool created = existing == Existing::kRefuse || !std::filesystem::exists(name, ec);
  // The x makes fopen fail with EEXIST when the name is taken, so the check and the creation are
  // one step.
  output.file = std::fopen(name.c_str(), existing == Existing::kRefuse ? "wbx" : "wb");
  if (!output.file) {
    error = name + (errno == EEXIST ? ": already exists; remove it or choose another name"
                                    : ": cannot create " + std::string(what) + ": " + std::strerror(errno));
    return false;
  }
  output.name = name;
  if (created) RemoveIfTheStartFails(name);
  return true;
}

bool CreateDraftOutputFile(const std::string& name, const char* what, std::string& draft, OutputFile& output,
                           std::string& error) {
  struct stat existing = {};
  // mkostemp fills in the six X in place, so draft then holds the real name.
  draft = name + ".XXXXXX";
  const int fd = ::mkostemp(draft.data(), O_CLOEXEC);
  // The file at name must exist, since its permission bits are copied. fdopen comes last, so after
  // any failure fd is still a bare descriptor to close.
  if (fd < 0 || ::stat(name.c_str(), &existing) != 0 || ::fchmod(fd, existing.st_mode & 07777) != 0 ||
      !(output.file = ::fdopen(fd, "wb"))) {
    // Built before close and unlink, which may change errno.
    error = name + ": cannot create " + std::string(what) + ": " + std::strerror(errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(draft.c_str());
    }
    return false;
  }
  output.name = name;
  RemoveIfTheStartFails(draft);
  return true;
}

void KeepNewOutputs() { NewOutputs().clear(); }

void WriteOutput(OutputFile& output, const std::string& text) { WriteOutputBytes(output, text.data(), text.size()); }

void WriteOutputBytes(OutputFile& output, const void* bytes, size_t count) {
  // A line-buffered stream takes the bytes even when handing them on fails.
  if (std::fwrite(bytes, 1, count, output.file) != count || std::ferror(output.file)) WriteFailed(output, errno);
}

void PrintOutput(OutputFile& output, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const int written = std::vfprintf(output.file, format, arguments);
  va_end(arguments);
  if (written < 0) WriteFailed(output, errno);
}

void FlushOutput(OutputFile& output) {
  if (std::fflush(output.file) != 0) WriteFailed(output, errno);
}

void RewindOutput(OutputFile& output) {
  // fseek first writes out what is buffered, so a full disk can show here too.
  if (std::fseek(output.file, 0, SEEK_SET) != 0) WriteFailed(output, errno);
}

void CloseOutput(OutputFile& output) {
  std::FILE* file = output.file;
  output.file = nullptr;  // a failed close is reported once, not again at exit
  // fclose hands over the last buffered bytes, so its result must be checked like a write.
  if (std::fclose(file) != 0) WriteFailed(output, errno);
}

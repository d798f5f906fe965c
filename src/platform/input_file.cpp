/*
 * Opens a file first and judges it afterwards through the descriptor, so the file checked is the
 * very one that is read. OpenInputFile reports the outcome as a value, DescribeProblem words it,
 * and OpenDataFileOrExit turns a failure into the end of the run.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

InputFile OpenInputFile(const std::string& path, int64_t maxBytes) {
  InputFile input;
  // Non-blocking, so that opening a FIFO returns at once rather than waiting
  // for a writer; the mode is taken back once the file is known to be regular.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    input.errorNumber = errno;
    input.problem = errno == ENOENT || errno == ENOTDIR ? InputFileProblem::kMissing
                    : errno == EACCES || errno == EPERM ? InputFileProblem::kDenied
                                                        : InputFileProblem::kOther;
    return input;
  }
  struct stat status = {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    input.problem = InputFileProblem::kNotRegular;
  } else if (maxBytes >= 0 && status.st_size > maxBytes) {
    // A file of exactly maxBytes passes, and a negative limit skips this test.
    input.problem = InputFileProblem::kTooLarge;
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(input.file = fdopen(fd, "rb"))) {
    // Saved before the close below, which may change errno.
    input.errorNumber = errno;
    input.problem = InputFileProblem::kOther;
  }
  // On success the descriptor belongs to input.file, and fclose will close it.
  if (input.problem != InputFileProblem::kNone) close(fd);
  return input;
}

// InputFile does not keep the limit, so maxBytes must be the one given to OpenInputFile.
std::string DescribeProblem(const InputFile& input, int64_t maxBytes) {
  switch (input.problem) {
    case InputFileProblem::kNone: return "";
    case InputFileProblem::kNotRegular: return "not a regular file";
    case InputFileProblem::kTooLarge: return "larger than " + std::to_string(maxBytes) + " bytes";
    case InputFileProblem::kMissing:
    case InputFileProblem::kDenied:
    case InputFileProblem::kOther: break;
  }
  return std::strerror(input.errorNumber);
}

std::FILE* OpenDataFileOrExit(const std::string& path, const std::string& what) {
  const InputFile input = OpenInputFile(path);
  // FatalExit never returns, so no case falls through into the next.
  switch (input.problem) {
    case InputFileProblem::kNone: return input.file;
    case InputFileProblem::kMissing: FatalExit("Cannot open " + what + " " + path + "\n");
    case InputFileProblem::kNotRegular: FatalExit("Cannot read " + what + " " + path + ": not a regular file\n");
    default: FatalExit("Cannot open " + what + " " + path + ": " + DescribeProblem(input) + "\n");
  }
}

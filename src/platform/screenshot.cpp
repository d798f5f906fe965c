/*
 * Encodes the current screen once in memory, then tries numbered names in order until one can be
 * created, and writes the bytes there. Encoding comes first, so a failure in it leaves no empty
 * file.
 */
#include "platform/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/png_file.h"

bool SaveNumberedScreenshot(const Platform& platform, const std::string& folder, std::string& name,
                            std::string& error) {
  std::vector<uint8_t> png;
  if (!EncodeIndexedPng(platform.screen, kScreenWidth, kScreenHeight, platform.colourRegisters, png, error)) {
    return false;
  }
  for (int number = 1; number <= 9999; ++number) {
    char picture[32];
    std::snprintf(picture, sizeof picture, "rcsim-%04d.png", number);
    const std::string candidate = folder.empty() ? std::string(picture) : folder + "/" + picture;
    FILE* file = std::fopen(candidate.c_str(), "wbx");  // exclusive: an existing picture is never replaced
    if (!file) {
      // Only a taken name moves on to the next number; a missing folder or a refused permission
      // would fail the same way 9999 times.
      if (errno == EEXIST) continue;
      error = candidate + ": cannot create: " + std::strerror(errno);
      return false;
    }
    if (!WriteWholeFile(file, candidate, png, error)) return false;
    name = candidate;
    return true;
  }
  error = (folder.empty() ? "" : folder + "/") + "rcsim-9999.png: every screenshot number is taken";
  return false;
}

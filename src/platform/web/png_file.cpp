// The browser has no libpng and no folder to write frames into: frame dumps
// belong to the desktop program, and the page never asks for them.
#include "platform/png_file.h"

bool WriteIndexedPng(const std::string& path, const uint8_t*, int, int, const uint8_t*, std::string& error) {
  error = path + ": frame dumps are not available in the browser";
  return false;
}

/*
 * Copies the raw pixel bytes of a bitmap into the caller's buffer, or ends the program.
 * ReadBitmapPixels opens the file, has the header checked, then seeks to the pixels and reads them
 * in chunks. Failures go through Refuse, which does not return, so a normal return means the
 * buffer was filled.
 */
#include "raster/bitmap_file.h"

#include <cstdio>

#include "platform/input_file.h"
#include "platform/platform.h"

namespace {

// File header (14 bytes) and the start of the information header.
constexpr int kHeaderBytes = 54;
// Field positions count from the start of the file, so they index the header array directly.
constexpr int kPixelOffsetField = 10;
constexpr int kWidthField = 18;
constexpr int kBitCountField = 28;
constexpr int kCompressionField = 30;
constexpr int32_t kPictureWidth = 320;

// Starts at the last, most significant byte, so the host's byte order does not matter: 40 01 00 00
// gives 0x140, or 320.
uint32_t LittleEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = (value << 8) | bytes[i];
  }
  return value;
}

// What keeps the header from being one we can show, or nullptr.
const char* HeaderProblem(const uint8_t (&header)[kHeaderBytes]) {
  if (header[0] != 'B' || header[1] != 'M') {
    return "not a bitmap file";
  }
  if (LittleEndian(header + kBitCountField, 2) != 8) {
    return "not an 8-bit bitmap";
  }
  if (LittleEndian(header + kCompressionField, 4) != 0) {
    return "compressed, needs an uncompressed bitmap";
  }
  if (static_cast<int32_t>(LittleEndian(header + kWidthField, 4)) != kPictureWidth) {
    return "not 320 pixels wide";
  }
  // 1078 is 54 header bytes plus 256 colour entries of 4 bytes.
  if (LittleEndian(header + kPixelOffsetField, 4) != kBitmapPixelOffset) {
    return "pixel data does not start at byte 1078";
  }
  return nullptr;
}

// file is null when opening failed.
[[noreturn]] void Refuse(std::FILE* file, const std::string& fileName, const std::string& problem) {
  if (file != nullptr) {
    std::fclose(file);
  }
  FatalExit(fileName + ": " + problem + "\n");
}

}  // namespace

void ReadBitmapPixels(const std::string& fileName, int chunkCount, uint8_t* destination) {
  const InputFile input = OpenInputFile(fileName);
  switch (input.problem) {
    case InputFileProblem::kNone: break;
    case InputFileProblem::kMissing: Refuse(nullptr, fileName, "cannot be opened");
    case InputFileProblem::kNotRegular: Refuse(nullptr, fileName, "not a regular file");
    default: Refuse(nullptr, fileName, "cannot be opened: " + DescribeProblem(input));
  }
  std::FILE* file = input.file;
  uint8_t header[kHeaderBytes];
  if (std::fread(header, 1, kHeaderBytes, file) != kHeaderBytes) {
    // ferror is evaluated before Refuse closes the file; without an error, the file ended inside
    // the header.
    Refuse(file, fileName, std::ferror(file) ? "cannot be read" : "not a bitmap file");
  }
  if (const char* problem = HeaderProblem(header)) {
    Refuse(file, fileName, problem);
  }
  if (std::fseek(file, kBitmapPixelOffset, SEEK_SET) != 0) {
    Refuse(file, fileName, "cannot be read");
  }
  for (int i = 0; i < chunkCount; ++i) {
    // destination must hold chunkCount * 1000 bytes: with 64 chunks the last starts at 63000.
    if (std::fread(destination + i * kBitmapChunkBytes, 1, kBitmapChunkBytes, file) != kBitmapChunkBytes) {
      if (std::ferror(file)) Refuse(file, fileName, "cannot be read");
      Refuse(file, fileName,
             "holds less than " + std::to_string(chunkCount * kBitmapChunkBytes) + " bytes of pixel data");
    }
  }
  std::fclose(file);
}

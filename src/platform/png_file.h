// 8-bit indexed PNG files of the 320x200 screen, with the palette taken
// from the 6-bit colour registers (v widened to (v << 2) | (v >> 4)).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The PNG file's bytes for width x height palette indices. On failure returns false and sets error.
bool EncodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* colourRegisters,
                      std::vector<uint8_t>& png, std::string& error);

// Writes bytes to the newly created file and closes it. When that fails the
// file is removed and error says why ("PATH: cannot write: REASON").
bool WriteWholeFile(std::FILE* file, const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Writes width x height palette indices into a file created at path; what
// was there (an earlier picture, a link) is replaced, a link's target never
// touched. On failure returns false and sets error.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* colourRegisters, std::string& error);

// Reads an 8-bit indexed PNG back (pixels are the indices). For tests and tools.
bool ReadIndexedPng(const std::string& path, std::vector<uint8_t>& pixels, int& width, int& height, std::string& error);

// The same, also giving the palette as 8-bit R, G, B triples.
bool ReadIndexedPng(const std::string& path, std::vector<uint8_t>& pixels, std::vector<uint8_t>& palette, int& width,
                    int& height, std::string& error);

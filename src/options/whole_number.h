// Whole numbers typed by the user (option values, replay lines): decimal
// digits with an optional minus, nothing else, within a range.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

inline bool ParseWholeNumber(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && value >= low && value <= high;
}

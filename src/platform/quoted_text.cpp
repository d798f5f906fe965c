/*
 * Rewrites text byte by byte for messages, in a quoted and shortened form or at full length with
 * just the control bytes escaped.
 */
#include "platform/quoted_text.h"

#include <cstdio>

std::string QuotedForMessage(const std::string& text) {
  std::string quoted = "\"";
  // Counts bytes of the source, not of the result: 40 NULs still come out as 160 characters.
  const size_t shown = text.size() > kMaxQuotedBytes ? kMaxQuotedBytes : text.size();
  for (size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7f) {
      quoted += static_cast<char>(byte);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      quoted += escape;
    }
  }
  quoted += '"';
  if (shown < text.size()) quoted += "...";
  return quoted;
}

std::string ControlBytesEscaped(std::string_view text, bool keepLineEnds) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable here, while QuotedForMessage
    // escapes them.
    if ((byte >= 0x20 && byte != 0x7f) || (keepLineEnds && byte == '\n')) {
      escaped += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      escaped += escape;
    }
  }
  return escaped;
}

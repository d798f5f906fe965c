// Text from a file or the command line, made fit for a one-line message:
// quoted, with bytes that are not printable ASCII (a NUL, a control byte, a
// byte-order mark) written as \xNN, and cut to a length that stays readable.
#pragma once

#include <string>
#include <string_view>

constexpr size_t kMaxQuotedBytes = 40;

// "text" with \" and \\ escaped; longer text ends in "..." after
// kMaxQuotedBytes bytes of it.
std::string QuotedForMessage(const std::string& text);

// text with every control byte (below 0x20, and 0x7f) written as \xNN, so
// that a name from the command line, a file or a device cannot move the
// cursor, change colours or break a message into lines; with keepLineEnds,
// line ends stay as they are.
std::string ControlBytesEscaped(std::string_view text, bool keepLineEnds = false);

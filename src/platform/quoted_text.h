// Text from a file or the command line, made fit for a one-line message:
// quoted, with bytes that are not printable ASCII (a NUL, a control byte, a
// byte-order mark) written as \xNN, and cut to a length that stays readable.
#pragma once

#include <string>

constexpr size_t kMaxQuotedBytes = 40;

// "text" with \" and \\ escaped; longer text ends in "..." after
// kMaxQuotedBytes bytes of it.
std::string QuotedForMessage(const std::string& text);

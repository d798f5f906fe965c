#include "platform/text_line.h"

namespace {

// Whether the carriage return just read ends the line; the character after
// it is put back unless it is the line feed of the same line end.
bool CarriageReturnEndsLine(TextLines& lines) {
  const int next = std::getc(lines.file);
  if (lines.ends == LineEnds::kNotYetSeen) lines.ends = next == '\n' ? LineEnds::kLineFeed : LineEnds::kCarriageReturn;
  if (next == '\n') return true;
  if (next != EOF) std::ungetc(next, lines.file);
  return lines.ends == LineEnds::kCarriageReturn || next == EOF;
}

}  // namespace

LineRead ReadTextLine(TextLines& lines, std::string& line, size_t maxChars) {
  line.clear();
  int c = std::getc(lines.file);
  if (c == EOF) return std::ferror(lines.file) ? LineRead::kUnreadable : LineRead::kEnd;
  for (; c != EOF; c = std::getc(lines.file)) {
    if (c == '\n') {
      if (lines.ends == LineEnds::kNotYetSeen) lines.ends = LineEnds::kLineFeed;
      break;
    }
    if (c == '\r' && CarriageReturnEndsLine(lines)) break;
    line.push_back(static_cast<char>(c));
    if (line.size() > maxChars) return LineRead::kTooLong;
  }
  return std::ferror(lines.file) ? LineRead::kUnreadable : LineRead::kLine;
}

LineEnds LineEndsOf(const std::string& text) {
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string::npos) return LineEnds::kNotYetSeen;
  return text[end] == '\r' && text.compare(end, 2, "\r\n") != 0 ? LineEnds::kCarriageReturn : LineEnds::kLineFeed;
}

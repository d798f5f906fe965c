// Lines of the text data files. Lines end at a line feed, and a carriage
// return before it is dropped; a carriage return elsewhere belongs to its
// line. A file whose first line ends in a carriage return alone (as old
// Macintosh files do) has carriage-return line ends throughout, so its lines
// are never run together into one.
#pragma once

#include <cstdio>
#include <string>

enum class LineEnds { kNotYetSeen, kLineFeed, kCarriageReturn };

struct TextLines {
  std::FILE* file = nullptr;
  LineEnds ends = LineEnds::kNotYetSeen;  // decided at the file's first line end
};

enum class LineRead { kLine, kEnd, kTooLong, kUnreadable };

// Reads the next line into line, without its line end. kEnd when the file
// has no more characters; kTooLong as soon as the line holds more than
// maxChars characters (line then holds the first maxChars + 1); kUnreadable
// on a read error (a bad disk), which is never taken for the end.
LineRead ReadTextLine(TextLines& lines, std::string& line, size_t maxChars);

// The line ends of a whole text, decided as for a file.
LineEnds LineEndsOf(const std::string& text);

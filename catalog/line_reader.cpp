#include "catalog/line_reader.h"

#include <algorithm>
#include <cstring>

namespace catalog {
namespace {

constexpr char kEndOfText = 0x1A;

// Squeezes the CRs out of a line's text and cuts it at 0x1A, in place: the text only shrinks, so
// it stays where it starts. Returns its new length.
size_t cleanLine(char* text, size_t length) {
  size_t written = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == kEndOfText) break;
    if (c != '\r') text[written++] = c;
  }
  return written;
}

}  // namespace

LineList splitLinesInPlace(char* bytes, size_t size) {
  LineList lines;
  lines.reserve(static_cast<size_t>(std::count(bytes, bytes + size, '\n')) + 1);

  size_t start = 0;
  while (start < size && bytes[start] != kEndOfText) {
    // The line's end, then whether it holds a CR (but for that of CR LF) or 0x1A to deal with:
    // memchr looks at many bytes at a time.
    const auto* newline = static_cast<const char*>(std::memchr(bytes + start, '\n', size - start));
    const size_t end = newline ? static_cast<size_t>(newline - bytes) : size;
    size_t length = end - start;
    if (end < size && length > 0 && bytes[end - 1] == '\r') --length;  // the CR of CR LF
    if (std::memchr(bytes + start, '\r', length) || std::memchr(bytes + start, kEndOfText, length)) {
      length = cleanLine(bytes + start, length);
    }
    lines.emplace_back(bytes + start, length);
    start = end + 1;
  }
  return lines;
}

}  // namespace catalog

#include "catalog/line_reader.h"

#include <algorithm>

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
    // One pass over the line finds its end and tells whether it holds a CR or 0x1A to deal with.
    size_t end = start;
    size_t crs = 0;
    bool endOfText = false;
    for (; end < size; ++end) {
      const char c = bytes[end];
      if (c == '\n') break;
      crs += c == '\r';
      endOfText |= c == kEndOfText;
    }
    size_t length = end - start;
    if (end < size && length > 0 && bytes[end - 1] == '\r') {
      --length;  // the CR of CR LF
      --crs;
    }
    if (crs > 0 || endOfText) length = cleanLine(bytes + start, length);
    lines.emplace_back(bytes + start, length);
    start = end + 1;
  }
  return lines;
}

}  // namespace catalog

#include "catalog/line_reader.h"

#include <cstring>

namespace catalog {
namespace {

constexpr char kEndOfText = 0x1A;

// Copies line text from `from` to `to` (never ahead of it), dropping CRs and stopping at 0x1A.
size_t copyLineSlow(const char* from, size_t length, char* to) {
  size_t written = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = from[i];
    if (c == kEndOfText) break;
    if (c != '\r') to[written++] = c;
  }
  return written;
}

}  // namespace

std::vector<std::string_view> splitLinesInPlace(char* bytes, size_t size) {
  std::vector<std::string_view> lines;
  size_t read = 0;
  size_t write = 0;
  while (read < size && bytes[read] != kEndOfText) {
    const char* lf = static_cast<const char*>(std::memchr(bytes + read, '\n', size - read));
    const size_t end = lf ? static_cast<size_t>(lf - bytes) : size;
    size_t textEnd = end;
    if (textEnd > read && bytes[textEnd - 1] == '\r') --textEnd;  // the usual CR LF
    const size_t length = textEnd - read;

    size_t written;
    if (!std::memchr(bytes + read, '\r', length) && !std::memchr(bytes + read, kEndOfText, length)) {
      if (write != read) std::memmove(bytes + write, bytes + read, length);
      written = length;
    } else {
      written = copyLineSlow(bytes + read, length, bytes + write);
    }
    lines.emplace_back(bytes + write, written);
    write += written;
    read = lf ? end + 1 : size;
  }
  return lines;
}

}  // namespace catalog

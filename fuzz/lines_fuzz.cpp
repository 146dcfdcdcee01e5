// Fuzzes the line reader and the record splitter with any bytes as a database file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalog/line_reader.h"
#include "catalog/record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> bytes(data, data + size);
  const catalog::LineList lines = catalog::splitLinesInPlace(bytes.data(), bytes.size());
  size_t total = 0;
  for (const std::string_view line : lines) {
    if (line.data() < bytes.data() || line.data() + line.size() > bytes.data() + bytes.size()) __builtin_trap();
    if (std::memchr(line.data(), '\n', line.size()) || std::memchr(line.data(), '\r', line.size())) __builtin_trap();
    const catalog::Record record(line);
    for (int f = 1; f <= catalog::kFieldCount; ++f) total += record.field(f).size();
    total += static_cast<size_t>(catalog::categoryOfCode(record.code()));
  }
  return total == SIZE_MAX;  // keeps the work from being optimised away
}

#pragma once
// FNV-1a, 64 bits: a quick name for bytes where a cache folder or mark needs one (not for
// security: nothing depends on it being hard to forge beyond telling discs and places apart).
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace disc {

class Fnv1a {
 public:
  void add(std::string_view bytes) {
    for (const unsigned char c : bytes) value_ = (value_ ^ c) * 1099511628211ull;
  }
  // Sixteen lower-case hex digits.
  std::string hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(value_));
    return out;
  }

 private:
  uint64_t value_ = 1469598103934665603ull;
};

}  // namespace disc

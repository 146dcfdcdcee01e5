#pragma once
// Makes JARs for the tests and the sample disc: ZIP archives written by libzip, the same bytes on
// every run (every entry dated 2008-01-01).
#include <string>
#include <string_view>
#include <vector>

namespace jar_maker {

struct Entry {
  std::string name;
  std::string bytes;
  bool stored = false;  // kept as it is, not deflated: its bytes can be found in the archive
};

std::string makeJar(const std::vector<Entry>& entries);

// A manifest of these "Key: value" pairs, its lines folded at 72 bytes as the JAR format has it.
std::string manifest(const std::vector<std::pair<std::string, std::string>>& attributes);

// The archive with one byte of the stored entry's bytes `inside` changed: its CRC no longer holds.
std::string withWrongCrc(std::string jar, std::string_view inside);

// A small PNG picture (16 x 16, one colour), of bytes written out here.
std::string tinyPng();

}  // namespace jar_maker

#pragma once
// The text of a MIDlet's descriptors: the JAD beside the JAR and the JAR's manifest
// (META-INF/MANIFEST.MF). Both are "Key: value" lines; the manifest's lines are at most 72 bytes,
// a longer value going on in lines that start with one space. Both are UTF-8 as the platform
// says, but these discs often wrote them in windows-1251: text that is not valid UTF-8 is read as
// windows-1251. A UTF-8 byte-order mark is skipped; CR LF, LF and CR all end a line.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace java {

// More attributes than any phone took from one descriptor (a suite of a few dozen MIDlets has a
// few hundred); past it the rest is not read, and the suite is over its bound.
inline constexpr size_t kMaxAttributes = 4096;

// A descriptor's attributes in the order given, each key once; looking one up costs the same
// however many there are, so a descriptor is read in time that grows with its length alone.
class Attributes {
 public:
  // The value of `key` (names are matched exactly, as the platform matches them), UTF-8; the
  // first where a key is repeated.
  std::optional<std::string_view> get(std::string_view key) const;
  std::string value(std::string_view key) const { return std::string(get(key).value_or(std::string_view())); }
  const std::vector<std::pair<std::string, std::string>>& all() const { return pairs_; }
  // Whether attributes past kMaxAttributes were given and left out.
  bool overBound() const { return overBound_; }
  void add(std::string key, std::string value);

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;  // a key's place in pairs_
  bool overBound_ = false;
};

// The bytes as UTF-8 text: a byte-order mark dropped, windows-1251 converted.
std::string descriptorText(std::string_view bytes);

// A JAD: every "Key: value" line; lines without a colon are passed over.
Attributes readJad(std::string_view bytes);
// A manifest's main section (up to its first empty line), continuation lines joined.
Attributes readManifest(std::string_view bytes);

// One MIDlet of a suite, from "MIDlet-<n>: name, icon, class".
struct MidletEntry {
  std::string name, icon, className;
};
std::vector<MidletEntry> midletsOf(const Attributes& attributes);

}  // namespace java
